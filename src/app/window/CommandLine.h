// The window program's command line, as bytes. What comes before the first "--" is Qt's to read
// first (it takes its own options, such as -reverse or -style NAME, out of it); every argument after
// "--" is a file name as it stands, even one that starts with a dash.
#pragma once

#include <QByteArrayList>

#include <vector>

namespace kolm::window {

class TCommandLine {
public:
    // argv must outlive this object and the application object built from it.
    TCommandLine(int argc, char** argv);

    // For QApplication: the program name and the arguments before "--". Qt removes its options
    // from this array and lowers the count.
    int& QtArgc() { return FQtArgc; }
    char** QtArgv() { return FQt.data(); }
    // What Qt left of the first part, then everything after "--"; the bytes as given.
    QByteArrayList Files() const;

private:
    std::vector<char*> FQt; // ends with a null pointer, as argv does
    int FQtArgc = 0;
    QByteArrayList FAfter;
};

} // namespace kolm::window
