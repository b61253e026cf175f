// Loading and saving: placeholder until the stream code lands.
#include "REDaruCore.h"

namespace kolm {
void TREDaruCore::ResetContent() {}
void TREDaruCore::LoadFromStream(std::istream&, std::uint8_t) {}
void TREDaruCore::LoadFromBytes(std::string_view, std::uint8_t) {}
void TREDaruCore::LoadFromFile(const std::string&, std::uint8_t) {}
void TREDaruCore::SaveToStream(std::ostream&, std::uint8_t) const {}
std::string TREDaruCore::SaveToBytes(std::uint8_t) const { return {}; }
void TREDaruCore::SaveToFile(const std::string&, std::uint8_t) {}
} // namespace kolm
