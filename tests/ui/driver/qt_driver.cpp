// The behaviour suite's driver on Qt, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "game/GameParts.h"
#include "tests/ui/driver/FieldPixels.h"
#include "tests/ui/driver/WindowDriver.h"
#include "tests/ui/platform_test_app.h"
#include "ui/qt/AboutWindow.h"
#include "ui/qt/AuthorWindow.h"
#include "ui/qt/FieldWidget.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/InputDialog.h"
#include "ui/qt/KeyState.h"
#include "ui/qt/MaskEdit.h"
#include "ui/qt/QtText.h"
#include "ui/qt/StatsWindow.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/Unit3.h"
#include "ui/qt/Unit4.h"

namespace zk::test {
namespace {

std::string Lines(const QString& text) { return FromQ(text); }

// Drives the real Qt windows with QTest events and reads their state straight from the widgets.
// StartGame has to come before the calls on the game window, its dialogs, the statistics or the
// about window, because those use pointers that are empty until then; the splash, the author
// window and the input dialog work without it. An action that may block in a modal loop calls
// Flush() first, so that the steps given to Soon() are already queued when that loop starts.
class TQtDriver final : public TWindowDriver {
public:
    // App() comes first because a QWidget such as the key sink can be made only once the
    // application object exists.
    TQtDriver() {
        App();
        TKeyState::Instance();
        SetApplicationTitle(W("Зоркубик"));
        boxes_.emplace();
        keySink_ = std::make_unique<QWidget>();
    }
    // The splash's callbacks capture this driver, so the splash goes before the other members are
    // torn down.
    ~TQtDriver() override {
        splash_.reset();
    }

    std::string Folder() const override { return dir_.path().toStdString(); }

    // Each call builds a new game on the same folder, so a second call meets the files the first
    // one left there. The raw pointers game_, form3_ and form4_ are set again here because the
    // windows they named are replaced.
    void StartGame(TClock& clock, TLocalClock& localClock, TRandomSource& random) override {
        parts_.reset(); // before the files it writes
        files_.emplace(fileSystem_, fileRandom_, W(Folder()));
        parts_.emplace(*files_, "", clock, localClock, random);
        game_ = &parts_->Game();
        dialog_ = std::make_unique<TForm3>(parts_->Parameters());
        help_ = std::make_unique<TForm4>();
        form3_ = dialog_.get();
        form4_ = help_.get();
        game_->SetParametersDialog(form3_);
        game_->SetHelpWindow(form4_);
        // The lambda stands in for the system's file dialog. It reads chosen_ when the save button
        // asks, not now, so SaveStats can set the answer just before its click.
        stats_ = std::make_unique<TStatsForm>([this](QWidget*, const QString&, const QString&) { return chosen_; });
        game_->SetStatsWindow(stats_.get());
        // The model gets the program folder in the core's own spelling, while the window gets the
        // system's path as a QString; decodeName() turns the file system's bytes into that.
        about_ = std::make_unique<TAboutWindow>(
            TAboutModel(files_->ProgramDir()),
            QFile::decodeName(QByteArray::fromStdString(SystemPath(files_->ProgramDir()))), [this](const QUrl& url) {
                // The folder is noted before the answer is given, so FoldersOpened() lists a
                // folder even when FolderOpens(false) makes the opening fail.
                opened_.push_back(url.toLocalFile().toStdString());
                return folderOpens_;
            });
        game_->SetAboutWindow(about_.get());
    }
    TGameWindowModel& Model() override { return parts_->Model(); }
    void ShowGame() override {
        // The test ticks by hand: the system's timer stops behind the model's
        // back, until the model next starts it (a command after a rest).
        game_->RunTimer(false);
        game_->show();
        Activate(game_);
    }
    bool GameShown() override { return game_->IsShown(); }
    bool TicksRunning() override { return game_->Timer1->isActive(); }
    void Tick() override {
        // Queued before the tick so that, should it open a modal window, that window's loop runs
        // the steps while this call is still waiting.
        Flush();
        RunHandler(game_, [this] { parts_->Model().Tick(); });
    }
    void Menu(const std::string& itemName) override {
        Flush();
        // trigger() emits the action's signal before it returns, so an item that opens a modal
        // window holds this call until the window closes. Only steps queued by then can close it.
        game_->Item(itemName)->trigger();
    }
    void Key(int functionKey, bool alt) override {
        // Activation stays ahead of Flush(): it runs the event loop, which would use up steps
        // meant for the window the key opens.
        if (QApplication::activeWindow() != game_) Activate(game_);
        Flush();
        // Qt numbers the function keys in a row, so 4 gives Key_F1 + 3, which is Key_F4.
        QTest::keyClick(game_, static_cast<Qt::Key>(Qt::Key_F1 + functionKey - 1),
                        alt ? Qt::AltModifier : Qt::NoModifier);
    }
    void ClickField(int x, int y) override {
        // The pointer moves first, so the field hears of the pixel before the button goes down on
        // it. The position is in Label1's own coordinates, which are field pixels.
        QTest::mouseMove(game_->Label1, QPoint(x, y));
        QTest::mouseClick(game_->Label1, Qt::LeftButton, {}, QPoint(x, y));
    }
    std::string Status() override { return Lines(game_->Label2->text()); }
    std::string KeysLine() override { return Lines(game_->Label3->text()); }
    std::string GameCaption() override { return FromQ(game_->windowTitle()); }
    TRect FieldBox() override {
        const QRect r = game_->Label1->geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    int LinesLeft() override {
        // One number answers for both lines, so they have to share their left edge; if they differ
        // the test fails, but Label2's edge is still returned.
        EXPECT_EQ(game_->Label2->x(), game_->Label3->x());
        return game_->Label2->x();
    }
    TSize ClientSize() override {
        const QSize s = game_->ClientArea()->size();
        return {s.width(), s.height()};
    }
    // For a window both pos() and move() count the frame, so Corner() reads back the same point
    // that MoveGame() sets.
    TCorner Corner() override { return {game_->pos().x(), game_->pos().y()}; }
    void MoveGame(int x, int y) override { game_->move(x, y); }
    void ExitStep() override { files_->WritePending(); }

    // With no modal window up, a step waits for the next action, so that
    // making the window active first (which runs the event loop) does not
    // run it too early.
    void Soon(std::function<void()> step) override {
        // A modal window that is already up has its loop running, so the step can go to the event
        // loop at once.
        if (QApplication::activeModalWidget() != nullptr)
            test::Soon(std::move(step));
        else
            pending_.push_back(std::move(step));
    }

    bool PromptOpen() override { return InputDialogForm() != nullptr && InputDialogForm()->isVisible(); }
    void TypeInPrompt(const std::string& utf8) override {
        // A failed ASSERT returns from this method only: it prevents the indexing of an empty
        // list, but the test that called it goes on.
        ASSERT_FALSE(InputDialogEdits().empty());
        Type(InputDialogEdits()[0], QString::fromStdString(utf8));
    }
    void PressPrompt(bool ok) override {
        ASSERT_NE(InputDialogForm(), nullptr);
        // The buttons are found by object name, so these names must match the ones the input
        // dialog gives its controls.
        auto* button = InputDialogForm()->findChild<QPushButton*>(ok ? QStringLiteral("InputOk")
                                                             : QStringLiteral("InputCancel"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    bool DialogOpen() override { return form3_->isVisible(); }
    std::vector<std::string> DialogEdits() override { return form3_->EditTexts(); }
    void TypeInDialog(int edit, const std::string& text) override {
        QLineEdit* edits[] = {form3_->Edit1, form3_->Edit2, form3_->Edit3, form3_->Edit4, form3_->Edit5};
        // The edits count from 1 here, so 3 is Edit3 at index 2, and the number must be 1 to 5.
        // TypeInPromptField counts from 0.
        QLineEdit* e = edits[edit - 1];
        e->setFocus();
        // Selecting and deleting first makes the typing replace the old text, and lets an empty
        // text leave the edit empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        Type(e, QString::fromStdString(text));
    }
    void PressDialog(const std::string& buttonName) override {
        auto* button = form3_->Control<QPushButton>(buttonName.c_str());
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    bool StatsOpen() override { return stats_->isVisible(); }
    std::vector<std::string> StatsPlayers() override {
        std::vector<std::string> items;
        for (int i = 0; i < stats_->PlayerList->count(); ++i) items.push_back(FromQ(stats_->PlayerList->itemText(i)));
        return items;
    }
    int StatsPlayerIndex() override { return stats_->PlayerList->currentIndex(); }
    // setCurrentIndex() emits a change only when the index differs, so choosing the item already
    // chosen does nothing.
    void ChooseStatsPlayer(int index) override { stats_->PlayerList->setCurrentIndex(index); }
    // The layout is worked out for the window's present size, so after ResizeStats it answers for
    // the new one.
    TStatsScreen StatsScreen() override { return stats_->Model()->Layout({stats_->width(), stats_->height()}); }
    std::vector<uint32_t> StatsPicture(TSize& size) override {
        const QImage image = stats_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The size is taken from the image, not the window: at a device pixel ratio of 2, grab()
        // gives twice the window's width and height. The mask below drops the opaque alpha byte,
        // so 0xFFFF0000 becomes 0xFF0000.
        size = {image.width(), image.height()};
        std::vector<uint32_t> picture;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) picture.push_back(image.pixel(x, y) & 0xFFFFFFu);
        return picture;
    }
    void SaveStats(const std::string& utf8Path) override {
        // The answer is set for the length of the click alone. The click is handled before
        // mouseClick() returns, so the reset below cannot come too early, and a later press of the
        // button finds no file chosen.
        chosen_ = QString::fromStdString(utf8Path);
        QTest::mouseClick(stats_->SaveButton, Qt::LeftButton);
        chosen_.reset();
    }
    void CloseStats() override { QTest::mouseClick(stats_->CloseButton, Qt::LeftButton); }

    bool HelpOpen() override { return form4_->isVisible(); }
    void CloseHelp() override { QTest::mouseClick(form4_->Button1, Qt::LeftButton); }

    bool AboutOpen() override { return about_->isVisible(); }
    std::string AboutFolder() override {
        auto* folder = qobject_cast<QLineEdit*>(AboutControl(TAboutKind::Folder, TAboutAction::None));
        // A folder control that is missing or is not a line edit gives an empty string instead of
        // a crash, so the comparison in the test fails with a readable text.
        return folder != nullptr ? folder->text().toStdString() : std::string();
    }
    void OpenAboutFolder() override { ClickAbout(TAboutAction::OpenFolder); }
    std::vector<std::string> FoldersOpened() override { return opened_; }
    void CloseAbout() override { ClickAbout(TAboutAction::Close); }
    void StatsKey(int virtualKey) override { KeyOn(stats_.get(), virtualKey); }
    void AboutKey(int virtualKey) override { KeyOn(about_.get(), virtualKey); }
    void ResizeStats(TSize client) override {
        stats_->resize(client.Width, client.Height);
        // Lets the events that the new size has posted run before a test reads the boxes or the
        // picture.
        QApplication::processEvents();
    }
    TSize StatsClientSize() override { return {stats_->width(), stats_->height()}; }
    TRect StatsSaveBox() override { return Box(stats_->SaveButton); }
    TRect StatsCloseBox() override { return Box(stats_->CloseButton); }
    bool StatsTimerRunning() override { return stats_->ReadTimer->isActive(); }
    bool StatsCancelShown() override { return stats_->CancelButton->isVisible(); }
    void CancelStats() override { QTest::mouseClick(stats_->CancelButton, Qt::LeftButton); }
    std::vector<std::string> StatsLines() override {
        std::vector<std::string> items;
        for (int i = 0; i < stats_->LineList->count(); ++i) items.push_back(FromQ(stats_->LineList->itemText(i)));
        return items;
    }
    int StatsLineIndex() override { return stats_->LineList->currentIndex(); }
    void ChooseStatsLine(int index) override { stats_->LineList->setCurrentIndex(index); }
    TRect StatsLineBox() override { return Box(stats_->LineList); }
    void FolderOpens(bool opens) override { folderOpens_ = opens; }
    TStatsScreen::TScrollBar StatsScrollBar() override {
        const QScrollBar* bar = stats_->TableScroll;
        // Qt's maximum is the last position, not the number of rows. With 30 rows and a page of 10
        // the maximum is 20, and 20 + 10 gives the 30 rows back.
        return {bar->isVisible(), Box(bar), bar->value(), bar->maximum() + bar->pageStep(), bar->pageStep()};
    }
    void WheelOverStats(TPoint at, int delta) override {
        // To the widget under the point, as the system hands it; a widget
        // that leaves it hands it on to the window.
        const QPoint point(at.X, at.Y);
        // childAt() gives null where no visible child lies under the point; the window itself then
        // takes the wheel.
        QWidget* under = stats_->childAt(point);
        QWidget* target = under != nullptr ? under : stats_.get();
        const QPoint local = target->mapFrom(stats_.get(), point);
        // The first, empty QPoint is the pixel delta and the second the angle delta, where 120 is
        // one notch: a delta of -240 turns two notches towards the player. The event wants its
        // position in the target's coordinates, hence the mapping above.
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }
    void ClickStatsScroll(bool page) override {
        QScrollBar* bar = stats_->TableScroll;
        // The arrow is taken to be a square as high as the bar is wide. On a bar 16 wide and 200
        // high it fills rows 184 to 199, so y = 196 hits the arrow and y = 180 the trough above
        // it. The slider must stand higher than that point for the page click to land on the
        // trough.
        const QPoint at(bar->width() / 2, page ? bar->height() - bar->width() - 4 : bar->height() - 4);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    void StatsTableKey(int virtualKey) override {
        // The focus is put on the button on purpose: the key has to reach the table although
        // another control holds the focus.
        stats_->CloseButton->setFocus();
        // A code that is not listed counts as Down.
        const Qt::Key key = virtualKey == 0x21   ? Qt::Key_PageUp
                            : virtualKey == 0x22 ? Qt::Key_PageDown
                            : virtualKey == 0x23 ? Qt::Key_End
                            : virtualKey == 0x24 ? Qt::Key_Home
                            : virtualKey == 0x26 ? Qt::Key_Up
                                                 : Qt::Key_Down;
        QTest::keyClick(stats_->CloseButton, key);
    }

    std::vector<std::string> Boxes() override {
        std::vector<std::string> texts;
        for (const TBoxContent& box : boxes_->boxes) texts.push_back(box.text);
        return texts;
    }

    bool RunUntil(const std::function<bool()>& done, int limitMs) override {
        // A test may queue a step and then do nothing but wait for its effect, so waiting counts
        // as an action too.
        Flush();
        return QTest::qWaitFor(done, limitMs);
    }

    // The callbacks keep the splash away from the rest of the program: no game counts as visible,
    // showing the game adds to a counter and returns at once instead of blocking, and the end of
    // the program does nothing here.
    void StartSplash() override {
        splash_ = std::make_unique<TForm1>();
        splash_->GameVisible = [] { return false; };
        splash_->ShowGameModal = [this] { ++gamesShown_; };
        splash_->Terminate = [] {};
        splash_->EnableTimer1();
        splash_->show();
    }
    // Alt+F4 is the window system's: it asks the window to close.
    void SplashAltF4() override { splash_->close(); }
    bool SplashShown() override { return splash_->isVisible(); }
    int GamesShown() override { return gamesShown_; }

    // Blocks in the window's own modal loop. The zero timer fires once that loop runs and calls
    // `inside`; a second timer, started after `inside` returns, checks half a second later whether
    // the window has gone.
    bool ShowAuthor(std::function<void()> inside) override {
        author_ = tFotoAutor::BuildAuthorWindow();
        bool closed = true;
        // The form is the context of both timers, so a timer still waiting when the form is
        // destroyed never fires and never writes to the local `closed` it holds by reference.
        QTimer::singleShot(0, author_->AuthorForm, [this, inside, &closed] {
            inside();
            QTimer::singleShot(500, author_->AuthorForm, [this, &closed] {
                // A window closed in time leaves `closed` true. One still open is reported as
                // false and rejected, which ends the modal loop so that the test cannot hang.
                if (!author_->AuthorForm->isVisible()) return;
                closed = false;
                author_->AuthorForm->reject();
            });
        });
        author_->ShowAuthorWindow();
        const bool result = closed;
        // The form goes before the keys are released, so the releases cannot reach it as further
        // input.
        author_.reset();
        // Keys still down come up, as the player lets them go.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Shift})
            QTest::keyRelease(keySink_.get(), key);
        // Matches the Shift release just sent. Left true, the keys sent to the next author window
        // would still carry the Shift modifier.
        shiftDown_ = false;
        return result;
    }
    bool AuthorShown() override { return author_ && author_->AuthorForm->isVisible(); }
    void AuthorKey(int virtualKey, bool down) override {
        const Qt::Key key = virtualKey == 0x10   ? Qt::Key_Shift
                            : virtualKey == 0x1B ? Qt::Key_Escape
                            : virtualKey == 0x0D ? Qt::Key_Return
                                                 : Qt::Key_Space;
        Qt::KeyboardModifiers mods = shiftDown_ ? Qt::ShiftModifier : Qt::NoModifier;
        // Shift's own event carries the state it leads to, and later keys take theirs from
        // shiftDown_: after Shift down, an Esc press arrives with ShiftModifier until Shift comes
        // up.
        if (virtualKey == 0x10) {
            shiftDown_ = down;
            mods = down ? Qt::ShiftModifier : Qt::NoModifier;
        }
        QWidget* focus = author_->AuthorForm->focusWidget();
        // With no control focused the form itself gets the key, so Esc still has somewhere to go.
        if (focus == nullptr) focus = author_->AuthorForm;
        if (down)
            QTest::keyPress(focus, key, mods);
        else
            QTest::keyRelease(focus, key, mods);
    }
    void FocusAuthorButton() override { author_->CloseButton->setFocus(); }
    void ClickAuthorButton() override { QTest::mouseClick(author_->CloseButton, Qt::LeftButton); }
    // The title bar's close box.
    void AuthorCloseBox() override { author_->AuthorForm->close(); }

    // The dialog is the next action: the steps waiting for it run in its loop.
    TInputScreen& InputScreen() override {
        Flush();
        return inputs_;
    }
    TTextMeasure& Measure() override { return measure_; }
    TPromptShown PromptShown() override {
        TPromptShown shown;
        QDialog* form = InputDialogForm();
        // With no dialog there is nothing to measure: the result has an empty caption, no labels
        // and zero boxes.
        if (form == nullptr) return shown;
        auto box = [](const QWidget* w) {
            return w ? TRect{w->x(), w->y(), w->width(), w->height()} : TRect{};
        };
        shown.Caption = FromQ(form->windowTitle());
        // Labels are numbered from 0 and the loop stops at the first name not found: with
        // InputLabel0 and InputLabel1 there, the search for InputLabel2 gives null and ends it. A
        // gap in the numbering would hide the labels after it.
        for (int i = 0; const auto* label = form->findChild<QLabel*>(QStringLiteral("InputLabel%1").arg(i)); ++i) {
            shown.Labels.push_back(FromQ(label->text()));
            shown.LabelBoxes.push_back(box(label));
        }
        for (const TMaskEdit* edit : InputDialogEdits()) shown.EditBoxes.push_back(box(edit));
        shown.Ok = box(form->findChild<QPushButton*>(QStringLiteral("InputOk")));
        shown.Cancel = box(form->findChild<QPushButton*>(QStringLiteral("InputCancel")));
        shown.Client = {form->width(), form->height()};
        return shown;
    }
    void TypeInPromptField(int field, const std::string& utf8) override {
        // A negative field is caught as well: -1 cast to size_t is the largest value, so the
        // comparison fails.
        ASSERT_LT(static_cast<size_t>(field), InputDialogEdits().size());
        Type(InputDialogEdits()[static_cast<size_t>(field)], QString::fromStdString(utf8));
    }
    void PromptKey(int virtualKey) override {
        ASSERT_NE(InputDialogForm(), nullptr);
        QWidget* focus = InputDialogForm()->focusWidget();
        // 0x0D is Enter; other codes count as Esc.
        QTest::keyClick(focus ? focus : InputDialogForm(), virtualKey == 0x0D ? Qt::Key_Return : Qt::Key_Escape);
    }
    void PromptCloseBox() override {
        ASSERT_NE(InputDialogForm(), nullptr);
        // close() sends the form a close event, so the dialog's own handling of a close decides
        // what happens, which hiding it would skip.
        InputDialogForm()->close();
    }
    std::string PromptFocus() override {
        QWidget* focus = InputDialogForm() != nullptr ? InputDialogForm()->focusWidget() : nullptr;
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }
    void PromptTab() override {
        ASSERT_NE(InputDialogForm(), nullptr);
        QWidget* focus = InputDialogForm()->focusWidget();
        QTest::keyClick(focus ? focus : InputDialogForm(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::vector<std::string> PromptEditsShown() override {
        std::vector<std::string> shown;
        // text() would give the real letters and leave out the mask's blanks, so the shown text is
        // read instead.
        for (const TMaskEdit* edit : InputDialogEdits()) shown.push_back(FromQ(edit->displayText()));
        return shown;
    }

    std::string HelpCaption() override { return FromQ(form4_->windowTitle()); }
    std::string HelpText() override { return form4_->MemoText(); }
    std::string HelpFocus() override {
        // The window's own focus: in the offscreen system no window is active.
        QWidget* focus = form4_->focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }
    void FocusHelp(const std::string& name) override {
        auto* widget = form4_->Control<QWidget>(name.c_str());
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::OtherFocusReason);
    }
    void HelpKey(int virtualKey) override {
        QWidget* focus = form4_->focusWidget() != nullptr ? form4_->focusWidget() : form4_;
        // A code that is not listed counts as Enter.
        const Qt::Key key = virtualKey == 0x1B   ? Qt::Key_Escape
                            : virtualKey == 0x20 ? Qt::Key_Space
                            : virtualKey == 0x09 ? Qt::Key_Tab
                                                 : Qt::Key_Return;
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    }
    void TypeInHelp(const std::string& utf8) override {
        QWidget* focus = form4_->focusWidget() != nullptr ? form4_->focusWidget() : form4_;
        QTest::keyClicks(focus, QString::fromStdString(utf8));
    }
    void FocusAboutOpenButton() override {
        QWidget* button = AboutControl(TAboutKind::Button, TAboutAction::OpenFolder);
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::OtherFocusReason);
    }

    TGameSettings& GameSettings() override { return parts_->Settings(); }
    void MoveOverField(int x, int y) override { QTest::mouseMove(game_->Label1, QPoint(x, y)); }
    void RightClickField(int x, int y) override {
        QTest::mouseMove(game_->Label1, QPoint(x, y));
        QTest::mouseClick(game_->Label1, Qt::RightButton, {}, QPoint(x, y));
    }
    bool FieldPointerHidden() override { return game_->Label1->cursor().shape() == Qt::BlankCursor; }
    // Reads the field's own pixel memory instead of grabbing the widget, so asking for the picture
    // does not make the widget paint.
    std::vector<uint32_t> FieldPicture(TSize& size) override { return FieldPixels(game_->Label1->View(), size); }
    void ShowGameModal() override {
        // ShowModal() returns only after the window has closed, so the steps that will drive and
        // close it must be queued before it starts.
        Flush();
        game_->ShowModal();
    }
    TRect GameFrame() override {
        const QRect r = game_->frameGeometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
    TSize ScreenSize() override {
        const QRect r = game_->screen()->geometry();
        return {r.width(), r.height()};
    }
    void MinimizeGame() override { game_->showMinimized(); }
    void DialogKey(int virtualKey) override { KeyOn(form3_, virtualKey); }
    void FocusDialog(const std::string& name) override {
        auto* control = form3_->Control<QWidget>(name.c_str());
        ASSERT_NE(control, nullptr) << name;
        // In a window that is not active setFocus() takes effect only once the window becomes
        // active, so activation comes first.
        if (QApplication::activeWindow() != form3_) Activate(form3_);
        control->setFocus();
    }
    void DialogCloseBox() override { form3_->close(); }

    TAuthorShown AuthorWindowShown() override {
        TAuthorShown shown;
        TAuthorForm* form = author_->AuthorForm;
        shown.Caption = FromQ(form->windowTitle());
        shown.Client = {form->width(), form->height()};
        shown.Photo = Box(author_->Photo);
        shown.Memo = Box(author_->BioMemo);
        shown.Button = Box(author_->CloseButton);
        shown.ButtonText = FromQ(author_->CloseButton->text());
        shown.MemoText = FromQ(author_->BioMemo->toPlainText());
        return shown;
    }
    std::string AuthorPhoto() override {
        // QImage's comparison looks at the format too, so both pictures are brought to RGB32
        // before they are compared.
        const QImage shown = author_->Photo->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        for (const char* photo : {"photo7", "photo1", "photo6"}) {
            const QImage picture(QStringLiteral(":/%1.bmp").arg(QLatin1String(photo)));
            // A picture that cannot be loaded is a null image, and two null images compare equal;
            // the check keeps an empty photo from passing for one that is missing.
            if (!picture.isNull() && shown == picture.convertToFormat(QImage::Format_RGB32)) return photo;
        }
        return "";
    }
    std::string AuthorFocus() override {
        QWidget* focus = author_->AuthorForm->focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }
    void ClickAuthorPhoto(bool twice) override {
        // Through the window, as the window system delivers the clicks.
        QWindow* window = author_->AuthorForm->windowHandle();
        const QPoint at = author_->Photo->geometry().center();
        if (twice)
            QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    }
    void AuthorTab() override {
        QWidget* focus = author_->AuthorForm->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : author_->AuthorForm, Qt::Key_Tab);
    }

    // Unlike StartSplash this leaves the timeline alone, so the splash moves only as SplashTimer1
    // and SplashTimer2 call its handlers, and the end of the program is counted.
    void ShowSplash() override {
        splash_ = std::make_unique<TForm1>();
        splash_->GameVisible = [] { return false; };
        splash_->ShowGameModal = [this] {
            ++gamesShown_;
            // Read inside the callback, because whether the splash is still up matters at the
            // moment the game would open.
            splashShownDuringGame_ = splash_->isVisible();
        };
        splash_->Terminate = [this] { ++splashEnds_; };
        splash_->show();
    }
    void SplashTimer1() override { splash_->Timer1Timer(); }
    void SplashTimer2() override { splash_->Timer2Timer(); }
    TSize SplashClient() override { return {splash_->width(), splash_->height()}; }
    int SplashBlend() override { return splash_->AlphaBlendValue(); }
    bool SplashFramed() override { return !(splash_->windowFlags() & Qt::FramelessWindowHint); }
    bool SplashTextShown() override { return splash_->Label1->isVisible(); }
    bool SplashShownDuringGame() override { return splashShownDuringGame_; }
    int SplashEnds() override { return splashEnds_; }

private:
    bool splashShownDuringGame_ = false;
    int splashEnds_ = 0;
    static TRect Box(const QWidget* w) { return {w->x(), w->y(), w->width(), w->height()}; }
    // The key goes to the control that has the window's focus, or to the window when none has.
    // 0x1B is Esc, and other codes count as Enter.
    static void KeyOn(QWidget* window, int virtualKey) {
        QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
        QTest::keyClick(focus, virtualKey == 0x1B ? Qt::Key_Escape : Qt::Key_Return);
    }
    // Relies on the window keeping its controls in the same order as the model's items, one for
    // each: the item at index 2 is shown by Controls()[2]. The first match wins, and null means
    // there is none.
    QWidget* AboutControl(TAboutKind kind, TAboutAction action) {
        const auto& items = about_->Model().Items();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Kind == kind && items[i].Action == action) return about_->Controls()[i];
        return nullptr;
    }
    void ClickAbout(TAboutAction action) {
        auto* button = qobject_cast<QPushButton*>(AboutControl(TAboutKind::Button, action));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Hands the waiting steps to the event loop in the order they were given. Clearing the list
    // afterwards keeps a later action from queuing them again.
    void Flush() {
        for (auto& step : pending_) test::Soon(std::move(step));
        pending_.clear();
    }

    std::vector<std::function<void()>> pending_;
    // Members are destroyed in reverse order, so the temporary folder, declared before the files
    // and the windows, is removed after them.
    QTemporaryDir dir_;
    TSystemFileSystem fileSystem_;
    TRandom fileRandom_;
    std::optional<TTextFiles> files_;
    std::optional<TGameParts<TForm2>> parts_;
    TForm2* game_ = nullptr;
    // The dialog works on the parameters that parts_ holds, so it is declared after parts_ and
    // destroyed before it.
    std::unique_ptr<TForm3> dialog_;
    std::unique_ptr<TForm4> help_;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
    std::unique_ptr<TStatsForm> stats_;
    // The path the file chooser answers with; empty except while SaveStats clicks.
    std::optional<QString> chosen_;
    std::unique_ptr<TAboutWindow> about_;
    std::vector<std::string> opened_;
    bool folderOpens_ = true;
    // Optional so that recording starts in the constructor's body, after App(), and not while the
    // members are being set up.
    std::optional<TBoxRecorder> boxes_;
    std::unique_ptr<TForm1> splash_;
    int gamesShown_ = 0;
    std::unique_ptr<tFotoAutor> author_;
    bool shiftDown_ = false;
    // A widget never shown, there to receive the key releases after the author window is gone.
    std::unique_ptr<QWidget> keySink_;
    TInputDialogs inputs_{InputDialog()};
    TQtTextMeasure measure_;
};

} // namespace

std::unique_ptr<TWindowDriver> MakeDriver() { return std::make_unique<TQtDriver>(); }

} // namespace zk::test
