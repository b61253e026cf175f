// The window's recovery file: kept while the document has changes (TRecoveryKeeper), and at
// start-up the files of copies that no longer run offered back.
#include "FormMain.h"
#include "RecoveryKeeper.h"

#include <app/searchui/HighlightBinding.h>
#include <editor/BusyCursor.h>
#include <editor/core/UpdateLock.h>
#include <platform/FileNames.h>

#include <QDateTime>

namespace kolm::window {

QString TFormMain::RecoveryQuestion(const QByteArray& file, qint64 time) {
    return QStringLiteral("前回保存されなかった変更があります。復元しますか？\n\n%1\n%2")
        .arg(DisplayFileName(file.isEmpty() ? UntitledName() : file),
             QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

void TFormMain::CreateRecovery() {
    const QString folder = FOptions.RecoveryFolder.isEmpty()
                               ? QString::fromLocal8Bit(recovery::DefaultRecoveryFolder().c_str())
                               : FOptions.RecoveryFolder;
    FRecovery = std::make_unique<TRecoveryKeeper>(
        Core(), folder, FOptions.RecoveryIntervalMs, [this](recovery::TRecoveryRecord& r) {
            r.FileName = FFileName == UntitledName() ? std::string() : FFileName.toStdString();
            r.FoldMode = FFoldMode;
            r.Encoding = recovery::EncodingName(FEncoding);
        });
    FRecovery->Busy = [this] { return FEditor->FoldPending(); };
    FRecovery->OnError = [this](const QString& why) {
        FPanels->SetText(0, QStringLiteral("復元ファイルを書けませんでした: ") + why);
    };
    QString why;
    if (!FRecovery->Open(why)) FRecoveryFailure = QStringLiteral("復元ファイルは作られません: ") + why;
}

void TFormMain::WriteRecovery() {
    FEditor->FinishFold();
    FRecovery->WriteNow();
}

void TFormMain::EndFromOutside() {
    FEndRequested = true;
    WriteRecovery();
}

void TFormMain::OfferRecoveries() {
    if (!FRecovery->Folder().IsOpen()) {
        if (!FRecoveryFailure.isEmpty()) FPanels->SetText(0, FRecoveryFailure);
        return;
    }
    std::vector<recovery::TRecoveryClaim> claims = FRecovery->Folder().ClaimOrphans();
    for (recovery::TRecoveryClaim& claim : claims) {
        if (!claim.Record) {
            FRecovery->Folder().SetAside(claim);
            FDialogs->Beep();
            FDialogs->Information(this,
                                  QStringLiteral("復元ファイルを読めなかったため、使わずに残しました。\n") +
                                      QString::fromStdString(claim.Why));
            continue;
        }
        const recovery::TRecoveryRecord& r = *claim.Record;
        const bool yes =
            FDialogs->AskYesNo(this, RecoveryQuestion(QByteArray::fromStdString(r.FileName), r.Time));
        // Ended while the question was open: its answer is no one's, and the files stay.
        if (FEndRequested) return;
        if (!yes) {
            FRecovery->Folder().Discard(claim);
            continue;
        }
        if (IsDocumentEmpty() && !FEditor->Edited() && FFileName == UntitledName()) {
            RecoverDocument(claim);
            continue;
        }
        // One document a window: another copy is started with the file, and claims it itself.
        const QByteArray file = QByteArray::fromStdString(FRecovery->Folder().FileOf(claim));
        recovery::TRecoveryFolder::Release(claim);
        CreateNewEditor(file);
    }
}

bool TFormMain::RecoverFromArgument(const QByteArray& arg) {
    if (!FRecovery->Folder().IsOpen()) return false;
    const std::optional<std::string> id = FRecovery->Folder().IdOfFile(AbsoluteFileName(arg).toStdString());
    if (!id) return false;
    // Claimed by someone else meanwhile, or damaged: not opened as a document either.
    std::optional<recovery::TRecoveryClaim> claim = FRecovery->Folder().Claim(*id);
    if (claim && claim->Record && IsDocumentEmpty() && !FEditor->Edited()) RecoverDocument(*claim);
    return true;
}

void TFormMain::RecoverDocument(recovery::TRecoveryClaim& claim) {
    const recovery::TRecoveryRecord& r = *claim.Record;
    if (r.FoldMode != FFoldMode) SetFoldMode(r.FoldMode);
    FEditor->FinishFold();
    {
        TBusyCursor busy(true);
        TUpdateLock lock(Core());
        Core().LoadFromBytes(r.Text, FFoldMode > 0 ? lfFold : 0);
    }
    FFileName = r.FileName.empty() ? UntitledName() : QByteArray::fromStdString(r.FileName);
    // The file is written again as it was read (checked when the record was read).
    SetFileEncoding(recovery::EncodingOfName(r.Encoding).value_or(TFileEncoding{}));
    FHighlight->SetFileName(ShownFileName());
    FCopies->SetCurrentFile(r.FileName.empty() ? QByteArray() : FFileName);
    // The file on disk is as it was: the recovered text is a change not yet saved.
    Core().UndoBuff().SetSavedUnreachable();
    FModifiedShown = false;
    SetModifiedPanel(true);
    SetJumpEnabled(false);
    ShowLineEnd();
    Core().SetCaretPos(recovery::CaretOfParagraphByte(Core(), r.CaretParagraph, r.CaretByte));
    Core().ScrollToCaret();
    FDocStateShown = -1;
    CommandActivate();
    FRecovery->Adopt(claim);
}

} // namespace kolm::window
