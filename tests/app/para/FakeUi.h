// A stand-in for the main window's boxes: answers questions and inputs from the test and keeps a
// log of what the command asked, said and beeped, and of the cursor and scroll-bar state.
#pragma once

#include <app/para/ParaUi.h>

#include <optional>
#include <string>
#include <vector>

namespace kolm::test {

class TFakeUi : public para::IParaUi {
public:
    bool Answer = true;
    std::optional<std::string> Typed;
    std::vector<std::string> Log;
    int BusyDepth = 0;
    int MaxBusyDepth = 0;
    para::TScrollBars Bars = para::TScrollBars::Both;
    std::vector<para::TScrollBars> BarsSet;
    std::size_t LeftOut = 0;

    bool Ask(const std::string& text) override {
        Log.push_back("ask:" + text);
        return Answer;
    }
    std::optional<std::string> Input(const std::string& caption, const std::string&,
                                     const std::string& defaultText) override {
        Log.push_back("input:" + caption + "[" + defaultText + "]");
        return Typed;
    }
    void Message(const std::string& text) override { Log.push_back("msg:" + text); }
    void Beep() override { Log.push_back("beep"); }
    void BeginBusy() override { MaxBusyDepth = std::max(MaxBusyDepth, ++BusyDepth); }
    void EndBusy() override { --BusyDepth; }
    para::TScrollBars ScrollBars() const override { return Bars; }
    void SetScrollBars(para::TScrollBars b) override {
        Bars = b;
        BarsSet.push_back(b);
    }
    void CharactersLeftOut(std::size_t n) override { LeftOut += n; }

    // The log without the question or input that opened it.
    std::vector<std::string> After() const {
        return Log.empty() ? Log : std::vector<std::string>(Log.begin() + 1, Log.end());
    }
};

} // namespace kolm::test
