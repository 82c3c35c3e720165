// How the desktop's events reach the handlers while the program works: a
// close request waits for the handler that runs, nothing reaches a handler
// while the program waits for the display, a released capture owes a move,
// and message boxes stand over their owner.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/mouse_flags.h"
#include "platform/test_desktop.h"
#include "platform/test_input.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include "platform/window_metrics.h"

namespace {

WindowClass Class()
{
    WindowClass c;
    c.background = Rgb(10, 20, 30);
    return c;
}

class Logger : public Window {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onCommand;

protected:
    void Note(const std::string& what) { log->push_back(name + " " + what); }
    void OnClose() override
    {
        Note("close");
        Window::OnClose();
    }
    void OnTimer(uint32_t id) override
    {
        Note("timer " + std::to_string(id));
        KillTimer(id);
    }
    void OnMouseMove(uint32_t flags, Point p) override
    {
        Note("move " + std::to_string(p.x) + "," + std::to_string(p.y) + ((flags & kMkLButton) ? " held" : ""));
    }
    void OnLButtonDown(uint32_t, Point p) override
    {
        Note("press " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnLButtonUp(uint32_t, Point) override { Note("release"); }
    void OnCommandMessage(uint32_t) override
    {
        Note("command");
        if (onCommand)
            onCommand();
        Note("command done");
    }
};

class EventFlowTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestApplication();
        a.log = b.log = &log;
        a.name = "a";
        b.name = "b";
        ASSERT_TRUE(a.Create(Class(), "a", kWsOverlappedWindow | kWsVisible, Rect{20, 20, 330, 250}, nullptr, 0));
        ASSERT_TRUE(b.Create(Class(), "", kWsChild | kWsVisible, Rect{100, 50, 200, 150}, &a, 1));
        ASSERT_TRUE(WaitUntilShown(a));
        ProcessEvents();
        log.clear();
    }
    void TearDown() override
    {
        Window::ReleaseCapture();
        ProcessEvents();
    }

    std::vector<std::string> log;
    Logger a, b;
};

TEST_F(EventFlowTest, ACloseRequestDuringAHandlerWaitsUntilTheHandlerIsDone)
{
    a.onCommand = [&] {
        TestInput::RequestClose(a);
        ProcessEvents(); // even a nested event loop does not close the window under the handler
    };
    a.SendCommand(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a command", "a command done"}));
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a command", "a command done", "a close"}));
    EXPECT_FALSE(a.IsCreated());
}

TEST_F(EventFlowTest, WhileTheProgramWaitsForTheDisplayNoHandlerRuns)
{
    a.SetTimer(5, 1);
    {
        EventHold hold;
        QCloseEvent close;
        QApplication::sendEvent(ClientWidgetOf(a)->window(), &close);
        b.Invalidate(true);
        RunEventLoopFor(30); // the timer runs out, the paint is due
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_TRUE(b.GetUpdateRect(nullptr)) << "the paint waits too";
    }
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a close"}))
        << "the close comes after the hold; the timer tick with it or before";
    EXPECT_FALSE(a.IsCreated());
}

TEST_F(EventFlowTest, TimerTicksHeldDuringAWaitArriveAfterIt)
{
    a.SetTimer(5, 1);
    {
        EventHold hold;
        RunEventLoopFor(20);
        EXPECT_TRUE(log.empty());
    }
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a timer 5"}));
}

// Releasing the capture makes the desktop send a move where the pointer is,
// to whatever lies under it: it is posted, and comes before the next press
// at the latest.
TEST_F(EventFlowTest, AReleasedCaptureOwesAMoveToTheWindowUnderThePointer)
{
    TestInput::Move(b, Point{10, 12});
    a.SetCapture();
    TestInput::Move(b, Point{20, 22}); // routed to the capture
    log.clear();
    Window::ReleaseCapture();
    EXPECT_TRUE(log.empty()) << "posted, not sent from inside ReleaseCapture";
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b move 20,22"}));

    // A press that comes before the posted move gets it first.
    a.SetCapture();
    Window::ReleaseCapture();
    log.clear();
    TestInput::Press(b, TestInput::Button::Left, Point{20, 22});
    TestInput::Release(b, TestInput::Button::Left, Point{20, 22});
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b move 20,22", "b press 20,22", "b release"}));
}

// A window moved away from under a still pointer learns of it as well: the
// window holding the capture gets a move at the pointer's new place in it.
TEST_F(EventFlowTest, AWindowMovedUnderAStillPointerGetsAMove)
{
    TestInput::Move(b, Point{10, 12});
    b.SetCapture();
    ProcessEvents();
    log.clear();
    b.SetWindowPos(ZOrder::Top, 150, 50, 100, 100, kSwpNoZOrder); // 50 pixels to the right
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b move -40,12"}));
}

// A command that opens a dialog right after the click blocks the window
// while the owed move would arrive; the move is kept for the next press, so
// a click in place after the dialog closed counts.
TEST_F(EventFlowTest, AMoveOwedWhileTheWindowIsBlockedComesBeforeTheNextPress)
{
    TestInput::Move(b, Point{20, 22});
    b.SetCapture();
    a.EnableWindow(false); // as a modal dialog would
    Window::ReleaseCapture();
    log.clear();
    ProcessEvents();
    EXPECT_TRUE(log.empty()) << "not delivered to a blocked window: " << log.front();
    a.EnableWindow(true);
    TestInput::Press(b, TestInput::Button::Left, Point{20, 22});
    TestInput::Release(b, TestInput::Button::Left, Point{20, 22});
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b move 20,22", "b press 20,22", "b release"}));
}

TEST_F(EventFlowTest, ARealMoveCancelsTheOwedOne)
{
    TestInput::Move(b, Point{10, 12});
    a.SetCapture();
    log.clear();
    Window::ReleaseCapture();
    TestInput::Move(b, Point{30, 31});
    ProcessEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b move 30,31"}));
}

TEST_F(EventFlowTest, AMessageBoxIsModalToItsOwnerCentredOnItAndShowsPlainText)
{
    struct Seen {
        bool found = false;
        QWidget* parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        Qt::TextFormat format = Qt::AutoText;
        QString text, title;
        QPoint centre;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.found = true;
        seen.parent = box->parentWidget();
        seen.modality = box->windowModality();
        seen.format = box->textFormat();
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.centre = box->frameGeometry().center();
        box->button(QMessageBox::No)->click();
    });
    std::unique_ptr<Ui> ui = MakeQtUi();
    const int answer = ui->ShowMessage(&a, "Confirmation", "Delete <b>photo</b> & co?",
                                       MessageStyle::YesNo | MessageStyle::IconQuestion);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(seen.parent, ClientWidgetOf(a)->window());
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text.toStdString(), "Delete <b>photo</b> & co?");
    EXPECT_EQ(seen.title.toStdString(), "Confirmation");
    const QPoint owner = ClientWidgetOf(a)->window()->frameGeometry().center();
    EXPECT_LE((seen.centre - owner).manhattanLength(), 40) << "centred on its owner";
}

} // namespace
