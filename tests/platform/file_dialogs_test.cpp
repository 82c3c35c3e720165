// The file dialogs as Qt shows them: the type descriptions exactly as given,
// the files they list whatever the case of their names, the chosen type by
// position, no suffix added and no question asked, full paths back.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/qt_services.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include "tests/platform/application.h"
#include "tests/support/temp_dir.h"

namespace {

// One type with two patterns, preset to position 1 and with no proposed name. The patterns are
// upper case while the test folder mixes cases, so a listing that minded case would lose files
// such as photo.jpg.
FileDialogRequest OpenRequest()
{
    return FileDialogRequest{"Select file to open", {{"JPEG or TIFF files (*.JPG, *.TIF)", {"*.JPG", "*.TIF"}}}, 1, ""};
}

FileDialogRequest SaveRequest(int32_t preset, const std::string& proposed)
{
    // Both TIFF entries carry the same pattern, so neither the listing nor the file name can tell
    // them apart; only the position can. Positions count from 1, so a preset of 3 is the 16 bit
    // entry, which the combo box holds at index 2.
    return FileDialogRequest{"Save file as",
                             {{"JPEG file", {"*.JPG"}}, {"8 bit TIFF file", {"*.TIF"}}, {"16 bit TIFF file", {"*.TIF"}}},
                             preset,
                             proposed};
}

// The service call does not hand out its dialog, so it is looked up among the application's
// top-level widgets. Null while none is visible; a hidden dialog is passed over.
QFileDialog* ShownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

QStringList TypeTexts(QFileDialog& d)
{
    QStringList texts;
    // This is the object name the combo box has in Qt's own widget dialog. A dialog without it
    // gives an empty list, which then fails the comparison in the test.
    if (auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

// The names the dialog lists in its folder now.
std::set<std::string> Listed(QFileDialog& d)
{
    // A set keeps the names sorted, which std::includes in ListingSettled requires.
    std::set<std::string> names;
    auto* view = d.findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model())
        return names;
    QAbstractItemModel* model = view->model();
    // The model holds a tree of folders and the view shows one of its nodes. Rows must be counted
    // below that node, since the model's top level is not the folder on view.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        names.insert(model->index(row, 0, root).data().toString().toStdString());
    return names;
}

// A name typed into the dialog's name field, as a user types it.
void Type(QFileDialog& d, const std::string& name)
{
    // Replaces the whole text at once, a proposed name included, and sends no key events. The test
    // that depends on single keystrokes uses QTest::keyClicks instead.
    if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(QString::fromStdString(name));
}

// The dialog's own accepting, as its Open or Save button does it.
void Accept(QFileDialog& d)
{
    // QFileDialog declares accept() protected, while it is public in QDialog. The call is virtual,
    // so the file dialog's own version still runs, with its checks of the typed name.
    static_cast<QDialog&>(d).accept();
}

// Drives the dialog that a service call shows: `step` runs on it every few
// milliseconds once it is up, and answers true when it has closed it. A
// dialog still up after the time limit is cancelled, and the test fails.
class DialogDriver {
public:
    // Make the driver before the service call. That call returns only when its dialog has closed,
    // and the ticks run in the event loop that turns meanwhile. What the step captures by
    // reference must outlive the driver, so the tests declare those variables first.
    explicit DialogDriver(std::function<bool(QFileDialog&)> step) : step(std::move(step))
    {
        // The limit is 20 seconds, counted from here and not from the moment the dialog appears.
        deadline = QDeadlineTimer(20000);
        timer.setInterval(10);
        // The lambda holds a bare `this`. The connection ends with the timer, which is a member,
        // so no tick can reach a driver that is gone.
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
        timer.start();
    }
    bool timedOut = false;

private:
    void Tick()
    {
        // Ticks that come before the dialog is up, or after it has closed, end here without
        // running the step.
        QFileDialog* d = ShownDialog();
        if (!d)
            return;
        const QWidgetList tops = QApplication::topLevelWidgets();
        const bool boxUp = std::any_of(tops.begin(), tops.end(),
                                       [](QWidget* w) { return qobject_cast<QMessageBox*>(w) && w->isVisible(); });
        // Tested before the return for an open box, so that a message box left standing does not
        // keep the time limit from being acted on.
        if (deadline.hasExpired()) {
            timedOut = true;
            // Boxes are closed before the dialog, because a modal box runs an event loop of its
            // own inside the dialog's call, which cannot finish until the box is gone.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    box->reject();
            d->reject();
            timer.stop();
            return;
        }
        if (boxUp)
            return; // a box of the dialog's own; the step closes it
        // A step that answers false is run again on a later tick, so it can wait for something by
        // returning instead of blocking the event loop that has to bring it about.
        if (step(*d))
            timer.stop();
    }

    std::function<bool(QFileDialog&)> step;
    QTimer timer;
    QDeadlineTimer deadline;
};

class FileDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // Five names end in .jpg or .tif in some case. The others must stay out of the listing:
        // photo.jpeg and archive.tiff are near misses, because a pattern has to match the name to
        // its end.
        for (const char* name : {"photo.jpg", "SCAN.Tif", "lower.tif", "UP.JPG", "notes.txt", "photo.jpeg",
                                 "archive.tiff", "two.dots.jpg"})
            std::ofstream(folder.Path(name)) << "x";
        // A folder, not a file, so the listing is seen to hold folders beside the matching files.
        std::filesystem::create_directory(folder.Path("sub.jpg"));
        WindowClass c;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // owner that was not created.
        ASSERT_TRUE(owner.Create(c, "owner", kWsOverlappedWindow | kWsVisible, Rect{0, 0, 600, 400}, nullptr, 0));
    }

    QString Folder() const { return QString::fromStdString(folder.path()); }

    // Waits, on later ticks, until the dialog lists `folder` with `expected`
    // among its names, and a little longer so that nothing more comes.
    bool ListingSettled(QFileDialog& d, const std::set<std::string>& expected)
    {
        // A request without a proposed path need not open in the test folder. The dialog is sent
        // there first and the step gives way, so that the event loop can load the listing.
        if (d.directory().absolutePath() != Folder()) {
            d.setDirectory(Folder());
            settledTicks = 0;
            return false;
        }
        const std::set<std::string> now = Listed(d);
        if (!std::includes(now.begin(), now.end(), expected.begin(), expected.end())) {
            settledTicks = 0;
            return false;
        }
        // Counted from zero, the 21st tick that finds the expected names answers true, about 210
        // milliseconds at one tick every 10. A changed folder or a missing name starts the count
        // again.
        return ++settledTicks > 20;
    }

    TempDir folder;
    Window owner;
    int settledTicks = 0;
};

TEST_F(FileDialogTest, TheOpenDialogShowsItsTypeAndListsMatchingFilesWhateverTheirCase)
{
    const std::set<std::string> wanted{"photo.jpg", "SCAN.Tif", "lower.tif", "UP.JPG", "two.dots.jpg", "sub.jpg"};
    std::set<std::string> listed;
    QStringList types;
    QString title;
    QWidget* parent = nullptr;
    bool modal = false;
    DialogDriver driver([&](QFileDialog& d) {
        if (!ListingSettled(d, wanted))
            return false;
        // All that is checked later is copied out while the dialog is up, since it need not exist
        // any more once the service call has returned.
        listed = Listed(d);
        types = TypeTexts(d);
        title = d.windowTitle();
        parent = d.parentWidget();
        modal = d.windowModality() == Qt::WindowModal;
        Type(d, "SCAN.Tif");
        Accept(d);
        return true;
    });
    std::string path;
    ASSERT_TRUE(QtServices::ChooseFileToOpen(&owner, OpenRequest(), path));
    EXPECT_FALSE(driver.timedOut);
    EXPECT_EQ(path, folder.Path("SCAN.Tif"));
    // Compared for equality here because ListingSettled only asks that the wanted names are
    // present and would let an extra one such as notes.txt through.
    EXPECT_EQ(listed, wanted) << "every .jpg and .tif in any case, and folders; nothing else";
    EXPECT_EQ(types, QStringList{QStringLiteral("JPEG or TIFF files (*.JPG, *.TIF)")});
    EXPECT_EQ(title, QStringLiteral("Select file to open"));
    EXPECT_EQ(parent, ClientWidgetOf(owner)->window());
    EXPECT_TRUE(modal);
}

TEST_F(FileDialogTest, TheOpenDialogTakesOnlyAFileThatExists)
{
    bool stayedOpen = false;
    bool triedMissing = false;
    DialogDriver driver([&](QFileDialog& d) {
        if (!ListingSettled(d, {"photo.jpg"}))
            return false;
        if (!triedMissing) {
            // Set before the name is accepted, so the missing name is tried once and the next run
            // of the step goes on to the check below.
            triedMissing = true;
            Type(d, "missing.jpg");
            // Qt says so in a box of its own and keeps the dialog open.
            QTimer::singleShot(200, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                        box->accept();
            });
            // The refusal box holds up this call until it is closed, so the single shot that
            // closes it has to be set beforehand.
            Accept(d);
            return false;
        }
        // Reached on a later tick, after the refusal: the dialog must still be up, and is then
        // cancelled to let the service call return.
        stayedOpen = d.isVisible();
        d.reject();
        return true;
    });
    // A marker value, which shows that a cancelled dialog leaves the caller's path as it was.
    std::string path = "untouched";
    EXPECT_FALSE(QtServices::ChooseFileToOpen(&owner, OpenRequest(), path));
    EXPECT_FALSE(driver.timedOut);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(path, "untouched");
}

TEST_F(FileDialogTest, TheSaveTypeIsThePositionOfTheChosenEntryAndNothingIsAddedOrAsked)
{
    const struct {
        const char* what;
        int32_t preset;
        int chooseIndex; // -1: keep the preset
        const char* name;
        int32_t type;
    } cases[] = {
        {"the preset 16-bit type kept", 3, -1, "new.TIF", 3},
        {"8-bit chosen: same pattern, other position", 3, 1, "new.TIF", 2},
        {"JPEG chosen", 2, 0, "out.jpg", 1},
        {"no suffix added", 1, 2, "plain", 3},
        {"an existing file: no question", 1, -1, "photo.jpg", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList types;
        // -1 means not read yet. The preset and the proposed name are read on the step's first
        // run, before the test chooses a type or types a name over them.
        int presetShown = -1;
        QString nameShown;
        std::set<std::string> listed;
        DialogDriver driver([&](QFileDialog& d) {
            if (presetShown < 0) {
                auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                presetShown = combo ? combo->currentIndex() : -2;
                if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nameShown = edit->text();
                types = TypeTexts(d);
                // Chosen with the keyboard, as a user chooses in the list.
                if (combo && c.chooseIndex >= 0)
                    while (combo->currentIndex() != c.chooseIndex) {
                        // Each key press moves one entry: from preset 3 (index 2) to index 1 takes
                        // one Up, from preset 1 (index 0) to index 2 takes two Downs. If a press
                        // changes nothing the loop ends, and the expected type then fails the test
                        // instead of the loop running on.
                        const int before = combo->currentIndex();
                        QTest::keyClick(combo, c.chooseIndex < before ? Qt::Key_Up : Qt::Key_Down);
                        if (combo->currentIndex() == before)
                            break;
                    }
            }
            // The chosen type decides what is listed, so the file to wait for depends on it:
            // UP.JPG for type 1, SCAN.Tif for both TIFF types.
            if (!ListingSettled(d, {c.type == 1 ? "UP.JPG" : "SCAN.Tif"}))
                return false;
            listed = Listed(d);
            Type(d, c.name);
            Accept(d);
            return true;
        });
        std::string path;
        // Zero is no position of an entry, so a type that was not filled in cannot pass for a
        // chosen one.
        int32_t type = 0;
        ASSERT_TRUE(QtServices::ChooseFileToSave(&owner, SaveRequest(c.preset, folder.Path("last.jpg")), path, type));
        EXPECT_FALSE(driver.timedOut);
        EXPECT_EQ(path, folder.Path(c.name));
        EXPECT_EQ(type, c.type);
        // The request counts from 1 and the combo box from 0.
        EXPECT_EQ(presetShown, c.preset - 1);
        EXPECT_EQ(nameShown, QStringLiteral("last.jpg")) << "the proposed name";
        EXPECT_EQ(types, (QStringList{QStringLiteral("JPEG file"), QStringLiteral("8 bit TIFF file"),
                                      QStringLiteral("16 bit TIFF file")}));
        const bool tiff = c.type != 1;
        EXPECT_EQ(listed.count("SCAN.Tif"), tiff ? 1u : 0u);
        EXPECT_EQ(listed.count("UP.JPG"), tiff ? 0u : 1u);
        EXPECT_EQ(listed.count("notes.txt"), 0u);
    }
}

TEST_F(FileDialogTest, TheMultiOpenDialogAnswersFullPaths)
{
    DialogDriver driver([&](QFileDialog& d) {
        if (!ListingSettled(d, {"photo.jpg", "SCAN.Tif"}))
            return false;
        // Several names are given to Qt's dialog in one text, each in double quotes and parted by
        // spaces.
        Type(d, "\"photo.jpg\" \"SCAN.Tif\"");
        Accept(d);
        return true;
    });
    std::vector<std::string> paths;
    ASSERT_TRUE(QtServices::ChooseFilesToOpen(&owner, OpenRequest(), paths));
    EXPECT_FALSE(driver.timedOut);
    // Order is not the matter here, so it is made fixed. Upper case sorts before lower case in
    // bytes, which puts SCAN.Tif ahead of photo.jpg.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{folder.Path("SCAN.Tif"), folder.Path("photo.jpg")}));

    // The first driver stopped its timer when its step answered true, so this one alone handles
    // the second dialog.
    DialogDriver cancel([](QFileDialog& d) {
        d.reject();
        return true;
    });
    EXPECT_FALSE(QtServices::ChooseFilesToOpen(&owner, OpenRequest(), paths));
}

// Names typed one key at a time, some of them not of the listed type: every
// name typed is taken, in the order typed. (The dialog's own selection,
// which follows the typing, loses the first name on the way.)
TEST_F(FileDialogTest, TheMultiOpenDialogTakesEveryNameTypedInItsOrder)
{
    // The preset type lists JPEG files alone, so lower.tif and notes.txt are typed without being
    // in the listing.
    const FileDialogRequest jpegOnly{"Select files to batch process",
                                     {{"JPEG files (*.JPG)", {"*.JPG"}}, {"TIFF files (*.TIF)", {"*.TIF"}}}, 1, ""};
    DialogDriver driver([&](QFileDialog& d) {
        if (!ListingSettled(d, {"photo.jpg", "UP.JPG"}))
            return false;
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return false;
        edit->setFocus();
        // Each character arrives as a key event of its own, so the dialog reacts after every
        // letter, which setText would not bring about.
        QTest::keyClicks(edit, QStringLiteral("\"photo.jpg\" \"UP.JPG\" \"lower.tif\" \"notes.txt\" \"two.dots.jpg\""));
        Accept(d);
        return true;
    });
    std::vector<std::string> paths;
    ASSERT_TRUE(QtServices::ChooseFilesToOpen(&owner, jpegOnly, paths));
    EXPECT_FALSE(driver.timedOut);
    // Compared without sorting, since the order typed is part of what is tested.
    EXPECT_EQ(paths, (std::vector<std::string>{folder.Path("photo.jpg"), folder.Path("UP.JPG"), folder.Path("lower.tif"),
                                               folder.Path("notes.txt"), folder.Path("two.dots.jpg")}));
}

} // namespace
