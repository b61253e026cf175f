// The calendar window: a day picked on a month calendar in one of six date formats, with a
// day-of-week suffix and full-width digits if wished; the preview is the text inserted. The formats
// last inserted come from section Calendar, read when the window opens and written only by Insert.
#pragma once

#include <QDialog>
#include <QString>

#include "insert/DateText.h"

#include <platform/SettingsFile.h>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPushButton;

namespace kolm::insert {

class TfrmCalendar : public QDialog {
    Q_OBJECT

public:
    TfrmCalendar(TSettingsFile& settings, const TDate& today, QWidget* parent = nullptr);

    // The text of lblPreview: what Insert puts into the document.
    QString Text() const;
    TDate PickedDate() const;
    void SetPickedDate(const TDate& d);
    int DateFormat() const;
    int WeekDayFormat() const;
    void SetDateFormat(int index);
    void SetWeekDayFormat(int index);
    bool FullWidth() const;
    void SetFullWidth(bool on);
    QString DateCaption(int index) const;
    QString WeekDayCaption(int index) const;

public slots:
    // Recomputes lblPreview.
    void GetDateText();
    // btnOK: writes the formats and closes with OK.
    void Insert();

private:
    void FormCreate(const TDate& today);

    TSettingsFile& FSettings;
    QCalendarWidget* MonthCalendar1 = nullptr;
    QButtonGroup* grpDate = nullptr;
    QButtonGroup* grpWeekDay = nullptr;
    QCheckBox* chkByte = nullptr;
    QLabel* lblPreview = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace kolm::insert
