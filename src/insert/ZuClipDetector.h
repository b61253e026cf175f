// Notices changes of the desktop clipboard's content (the clipboard only: the X11 primary selection
// is no clipboard history). Qt reports no change for the content found when the detector starts, so
// with IgnoreFirst there is nothing to pass over; FRegistering is true only while it joins.
#pragma once

#include <QObject>

#include <functional>

namespace kolm::insert {

class TZuClipDetector : public QObject {
    Q_OBJECT

public:
    explicit TZuClipDetector(QObject* owner = nullptr);
    ~TZuClipDetector() override;

    bool IgnoreFirst() const { return FIgnoreFirst; }
    void SetIgnoreFirst(bool on) { FIgnoreFirst = on; }
    // Set: the detector listens to the clipboard; empty: it stops.
    void SetOnClipChange(std::function<void()> handler);

protected:
    virtual void DoClipChange();

private:
    void ClipboardChanged();

    std::function<void()> FOnClipChange;
    QMetaObject::Connection FConnection;
    bool FIgnoreFirst = true;
    bool FRegistering = false;
};

} // namespace kolm::insert
