// The calendar window.
#include "insert/Calendar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace kolm::insert {

namespace {

// Builds the dialog, then fills it from the given day and the stored formats. A change of day,
// format or digit width leads to GetDateText, which rebuilds the preview label from the current
// state of the widgets, and Text reads that label back. Insert stores the formats and accepts,
// while cancelling leaves the settings as they were.
QString Q(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

// Button ids run from 0 to count - 1 and serve as the format indexes, so checkedId gives the
// format directly. The buttons start unchecked and without captions; FormCreate supplies both. The
// new group goes back through the reference parameter and belongs to owner, as the box does.
QGroupBox* RadioGroup(const QString& title, const QString& name, int count, QButtonGroup*& group,
                      QWidget* owner) {
    auto* box = new QGroupBox(title, owner);
    box->setObjectName(name);
    auto* lay = new QVBoxLayout(box);
    group = new QButtonGroup(owner);
    group->setObjectName(name);
    for (int i = 0; i < count; ++i) {
        auto* r = new QRadioButton(box);
        group->addButton(r, i);
        lay->addWidget(r);
    }
    return box;
}

} // namespace

TfrmCalendar::TfrmCalendar(TSettingsFile& settings, const TDate& today, QWidget* parent)
    : QDialog(parent), FSettings(settings) {
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("カレンダーで選択して日付と曜日を挿入..."));
    // A dialog border: no resizing, no help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("日付と書式を選択して、［挿入］ボタンを押してください。"), this);
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    top->addWidget(intro);

    auto* middle = new QHBoxLayout;
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setGridVisible(true);
    // Saturdays in blue, as Japanese calendars show them.
    QTextCharFormat saturday = MonthCalendar1->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(QColor(0, 0, 192));
    MonthCalendar1->setWeekdayTextFormat(Qt::Saturday, saturday);
    middle->addWidget(MonthCalendar1, 0, Qt::AlignTop);
    auto* formats = new QVBoxLayout;
    formats->addWidget(
        RadioGroup(QStringLiteral("日付の書式(&D)"), QStringLiteral("grpDate"), kDateFormats, grpDate, this));
    formats->addWidget(RadioGroup(QStringLiteral("曜日の書式(&W)"), QStringLiteral("grpWeekDay"),
                                  kWeekDayFormats, grpWeekDay, this));
    formats->addStretch();
    middle->addLayout(formats);
    top->addLayout(middle);

    chkByte = new QCheckBox(QStringLiteral("全角の数字を使う(&B)"), this);
    chkByte->setObjectName(QStringLiteral("chkByte"));
    top->addWidget(chkByte);

    auto* preview = new QHBoxLayout;
    preview->addWidget(new QLabel(QStringLiteral("プレビュー："), this));
    lblPreview = new QLabel(this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    // Without this the label would not paint its Window colour. Text and background are both set,
    // so that a dark theme cannot put light text on the white field.
    lblPreview->setAutoFillBackground(true);
    QPalette pal = lblPreview->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    lblPreview->setPalette(pal);
    lblPreview->setFrameShape(QFrame::Panel);
    lblPreview->setFrameShadow(QFrame::Sunken);
    // Keeps the field at full height while it has no text; a font height of 16 gives at least 24
    // pixels.
    lblPreview->setMinimumHeight(lblPreview->fontMetrics().height() + 8);
    lblPreview->setTextInteractionFlags(Qt::NoTextInteraction);
    preview->addWidget(lblPreview, 1);
    top->addLayout(preview);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("挿入(&I)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);
    // Holds the dialog at its layout's size hint: the user cannot resize it, but it follows the
    // width of the captions and the preview.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &TfrmCalendar::Insert);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this, &TfrmCalendar::GetDateText);
    // The calendar takes Return for itself: there it is the Insert button, as is a double click.
    connect(MonthCalendar1, &QCalendarWidget::activated, this, &TfrmCalendar::Insert);
    // idClicked comes from user clicks only, not from setChecked, so the format setters call
    // GetDateText themselves. The toggled signal of chkByte comes with either.
    connect(grpDate, &QButtonGroup::idClicked, this, &TfrmCalendar::GetDateText);
    connect(grpWeekDay, &QButtonGroup::idClicked, this, &TfrmCalendar::GetDateText);
    connect(chkByte, &QCheckBox::toggled, this, &TfrmCalendar::GetDateText);
    // Comes last because it needs the button groups, the check box and the preview label to exist.
    FormCreate(today);
}

void TfrmCalendar::FormCreate(const TDate& today) {
    // 1. Today; the captions show today's date and stay so when another day is picked.
    SetPickedDate(today);
    for (int i = 0; i < kDateFormats; ++i)
        grpDate->button(i)->setText(Q(DateText(i, today)));
    // The three captions are set one by one, so kWeekDayFormats must be at least 3: button returns
    // null for an id that is not in the group.
    grpWeekDay->button(0)->setText(Q(WeekDayText(0, today)));
    grpWeekDay->button(1)->setText(Q(WeekDayText(1, today)));
    grpWeekDay->button(2)->setText(QStringLiteral("なし"));
    // 3. The formats last inserted (another copy may have written them).
    const TIniText ini = FSettings.Snapshot();
    // The stored number is passed through the Valid function first, since the setter uses it as a
    // button id without a check.
    SetDateFormat(ValidDateFormat(ini.ReadInteger("Calendar", "Date", kDefaultDateFormat)));
    SetWeekDayFormat(ValidWeekDayFormat(ini.ReadInteger("Calendar", "WeekDay", kDefaultWeekDayFormat)));
    chkByte->setChecked(ini.ReadBool("Calendar", "Byte", false));
    GetDateText();
}

TDate TfrmCalendar::PickedDate() const {
    const QDate d = MonthCalendar1->selectedDate();
    return {d.year(), d.month(), d.day()};
}

void TfrmCalendar::SetPickedDate(const TDate& d) {
    MonthCalendar1->setSelectedDate(QDate(d.Year, d.Month, d.Day));
}
// Gives -1 while no button is checked, as during the first steps of FormCreate.
int TfrmCalendar::DateFormat() const {
    return grpDate->checkedId();
}
int TfrmCalendar::WeekDayFormat() const {
    return grpWeekDay->checkedId();
}

// The index must be from 0 to kDateFormats - 1.
void TfrmCalendar::SetDateFormat(int index) {
    grpDate->button(index)->setChecked(true);
    GetDateText();
}

void TfrmCalendar::SetWeekDayFormat(int index) {
    grpWeekDay->button(index)->setChecked(true);
    GetDateText();
}

bool TfrmCalendar::FullWidth() const {
    return chkByte->isChecked();
}
void TfrmCalendar::SetFullWidth(bool on) {
    // A changed state emits toggled, which refreshes the preview; an unchanged one needs no
    // refresh.
    chkByte->setChecked(on);
}
QString TfrmCalendar::DateCaption(int index) const {
    return grpDate->button(index)->text();
}
QString TfrmCalendar::WeekDayCaption(int index) const {
    return grpWeekDay->button(index)->text();
}
QString TfrmCalendar::Text() const {
    return lblPreview->text();
}

void TfrmCalendar::GetDateText() {
    // Setting the day or the date format in FormCreate can lead here before a weekday format is
    // checked. The id is then -1, and the preview waits for a later call.
    if (!lblPreview || DateFormat() < 0 || WeekDayFormat() < 0) return;
    const TDate d = PickedDate();
    // The digit width applies to the date part only; the weekday text is made without it.
    lblPreview->setText(Q(DateText(DateFormat(), d, FullWidth()) + WeekDayText(WeekDayFormat(), d)));
}

void TfrmCalendar::Insert() {
    // The choices are read once here and written in a single Update. accept follows, so the caller
    // gets its result after the settings call has returned.
    const int date = DateFormat(), weekDay = WeekDayFormat();
    const bool byte = FullWidth();
    FSettings.Update([&](TIniText& ini) {
        ini.WriteInteger("Calendar", "Date", date);
        ini.WriteInteger("Calendar", "WeekDay", weekDay);
        ini.WriteBool("Calendar", "Byte", byte);
    });
    accept();
}

} // namespace kolm::insert
