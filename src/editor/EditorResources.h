// The bitmaps compiled into the library (paragraph-end marks, the row-selection cursor).
#pragma once

namespace kolm {

// Registers the resources once; a static library's resources are not registered by themselves.
void EnsureEditorResources();

} // namespace kolm
