/*
 * Builds the frame, its toolbars and its child panes, routes command ids to the methods that carry
 * them out, and tears everything down again. The constructor only loads settings and starts the
 * image library; the children are made in OnCreated, so their pointers stay null until the window
 * exists. The image, the selection and the parameters live in fields of the frame, which the panes
 * read through their owner pointer. Commands that need an image are disabled from the start and
 * switched together by EnableImageCommands.
 */
#include "app/main_frame.h"

#include <FreeImage.h>

#include "app/command_ids.h"
#include "app/filter_list_view.h"
#include "app/image_view.h"
#include "app/preview_pane.h"
#include "app/settings_file.h"
#include "toolkit/drawing_resources.h"
#include "toolkit/qrm_buttonbar.h"

namespace {

constexpr uint32_t kBarId = 1401;

// The buttons' bitmaps (16-colour resources of the program).
constexpr int kBitmapLoad = 101;
constexpr int kBitmapDecrease = 102;
constexpr int kBitmapIncrease = 103;
constexpr int kBitmapZoomIn = 104;
constexpr int kBitmapZoomOut = 105;
constexpr int kBitmapAdd = 106;
constexpr int kBitmapDelete = 107;
constexpr int kBitmapSave = 108;
constexpr int kBitmapBatch = 109;
constexpr int kBitmapCopy = 110;
constexpr int kBitmapPaste = 111;

// The program's icon resource.
constexpr uint32_t kIconId = 1;

// A button of the toolbar or of the Add/Delete bar.
struct ToolButton {
    // Left edge within its bar, in pixels; the gaps between entries leave room for the separators.
    int x;
    uint32_t command;
    int bitmap;
    const char* tip;
};

// The toolbar, in the order of its buttons (index 1 to 7).
constexpr ToolButton kToolButtons[] = {
    {0, command::kLoad, kBitmapLoad, "Load image"},
    {31, command::kSave, kBitmapSave, "Save image"},
    {62, command::kPaste, kBitmapPaste, "Paste image from clipboard"},
    {93, command::kCopy, kBitmapCopy, "Copy image to clipboard"},
    {136, command::kZoomIn, kBitmapZoomIn, "Zoom in"},
    {167, command::kZoomOut, kBitmapZoomOut, "Zoom out"},
    {210, command::kBatch, kBitmapBatch, "Batch process images"},
};

// Toolbar indexes of the image commands; Load and Paste stay enabled.
constexpr int kToolSave = 2;
// These constants must follow the order of kToolButtons, counted from 1: Copy is the fourth entry,
// hence 4. Moving an entry there means changing them here.
constexpr int kToolCopy = 4;
constexpr int kToolZoomIn = 5;
constexpr int kToolZoomOut = 6;
constexpr int kImageTools[] = {kToolSave, kToolCopy, kToolZoomIn, kToolZoomOut};

constexpr ToolButton kEditButtons[] = {
    {2, command::kAdd, kBitmapAdd, "Add filtered image"},
    {76, command::kDelete, kBitmapDelete, "Delete current filtered image"},
};

void AddToolButtons(QRMbuttonbar& bar)
{
    for (const ToolButton& b : kToolButtons) {
        const int index = bar.AddButton(b.x, 0, 30, 26, b.command);
        bar.SetImage(index, b.bitmap);
        bar.SetTip(index, b.tip);
        // Copy covers x 93 to 122 and Zoom in starts at 136, so the separator at 129 stands in the
        // gap. The one at 203 does the same between Zoom out and Batch.
        if (b.command == command::kCopy)
            bar.AddSeparator(129);
        if (b.command == command::kZoomOut)
            bar.AddSeparator(203);
    }
    // No original is loaded while the bar is being built, so the image commands start disabled.
    for (int index : kImageTools)
        bar.SetEnabledFlag(index, 0);
    bar.SetEnabledFlag(3, 1); // Paste
}

void AddParameterButtons(QRMbuttonbar& bar)
{
    // Each row adds its Decrease button before its Increase button, so the bar's indexes alternate
    // between the two. The 20 pixel pitch is the row pitch of the panel's text: row 3 sits at y
    // 60.
    for (int row = 0; row < command::kParameterRows; ++row) {
        int index = bar.AddButton(0, 20 * row, 14, 20, command::DecreaseId(row));
        bar.SetImage(index, kBitmapDecrease);
        bar.SetTip(index, "Decrease");
        index = bar.AddButton(15, 20 * row, 14, 20, command::IncreaseId(row));
        bar.SetImage(index, kBitmapIncrease);
        bar.SetTip(index, "Increase");
    }
}

void AddEditButtons(QRMbuttonbar& bar)
{
    for (const ToolButton& b : kEditButtons) {
        const int index = bar.AddButton(b.x, 2, 70, 26, b.command);
        bar.SetImage(index, b.bitmap);
        bar.SetTip(index, b.tip);
        bar.SetAlwaysRaised(index);
    }
    bar.SetEnabledFlag(1, 0);
    bar.SetEnabledFlag(2, 0);
}

// Relies on each group of ids being consecutive, with Radius first and Iterations last: 1101 to
// 1105 and 1201 to 1205. A new parameter has to stay inside these bounds, or its buttons do
// nothing.
bool IsParameterStep(uint32_t id)
{
    return (id >= command::kDecreaseRadius && id <= command::kDecreaseIterations) ||
           (id >= command::kIncreaseRadius && id <= command::kIncreaseIterations);
}

} // namespace

MainFrame::MainFrame(Ui& ui) : ui(ui)
{
    FreeImage_Initialise(FALSE);
    // Kept for the destructor, which writes the settings here even if the current directory has
    // changed by then.
    startDirectory = StartDirectoryForSettings();
    ReadSettingsFile(kSettingsFileName, params);
}

MainFrame::~MainFrame()
{
    WriteSettingsFile(startDirectory, params);
    // The children's windows are gone with the frame's; their objects go here.
    delete toolBar;
    delete paramBar;
    delete editBar;
    delete imageView;
    delete previewPane;
    delete filterList;
    // Cleared so that the null checks in methods such as EnableImageCommands hold if one is called
    // during the rest of the teardown.
    toolBar = paramBar = editBar = nullptr;
    imageView = nullptr;
    previewPane = nullptr;
    filterList = nullptr;
    FreeImage_DeInitialise();
    alternatives.DeleteAll();
    // The three images and the frame follow as members and base.
}

bool MainFrame::CreateMainWindow()
{
    WindowClass windowClass;
    windowClass.style = kCsDblClks;
    windowClass.cursor = CursorShape::Arrow;
    windowClass.background = BrushById(201)->colour;
    windowClass.icon = kIconId;
    return Create(windowClass, kTitle, kWsOverlappedWindow | kWsClipChildren, kStartRect);
}

void MainFrame::OnCreated()
{
    // Sets valueLeft before the panel is drawn for the first time.
    MeasureValueColumn();

    // The three bars share one window id; their buttons are told apart by command id alone.
    toolBar = new QRMbuttonbar;
    CreateButtonBar(this, toolBar, kBarId);
    AddToolButtons(*toolBar);

    paramBar = new QRMbuttonbar;
    CreateButtonBar(this, paramBar, kBarId);
    AddParameterButtons(*paramBar);

    editBar = new QRMbuttonbar;
    CreateButtonBar(this, editBar, kBarId);
    AddEditButtons(*editBar);

    imageView = new ImageView(this);
    imageView->CreateChild();
    imageView->ShowWindow(kSwShowNormal);

    previewPane = new PreviewPane(this);
    previewPane->CreateChild();
    previewPane->ShowWindow(kSwShowNormal);

    filterList = new FilterListView(this);
    filterList->CreateChild();
    filterList->ShowWindow(kSwShowNormal);
}

void MainFrame::OnCommand(uint32_t id)
{
    switch (id) {
    case command::kLoad: OpenImage(); return;
    case command::kSave: SaveImage(); return;
    case command::kZoomIn:
    case command::kZoomOut: StepZoom(id); return;
    case command::kAdd: AddFiltered(); return;
    case command::kDelete: DeleteFiltered(); return;
    case command::kCopy: CopyToClipboard(); return;
    case command::kPaste: PasteFromClipboard(); return;
    case command::kBatch: BatchProcess(); return;
    // Ids that are neither listed above nor a parameter step are ignored.
    default:
        if (IsParameterStep(id))
            StepParameter(id);
        return;
    }
}

void MainFrame::OnKeyPressed(uint32_t key, uint32_t, uint32_t)
{
    if (key == kKeyExportCrosses)
        ExportCrosses();
}

ImageBuffer& MainFrame::ShownImage()
{
    // Falls back to the original for -1, for an index at or past count, and for a null entry: with
    // 3 alternatives, 2 shows the last one and 3 shows the original. The reference points into the
    // frame or into an alternative, so it must not be kept across a deletion.
    if (selection >= 0 && selection < alternatives.count)
        if (FilteredImage* shown = alternatives.Get(selection))
            return shown->image;
    return original;
}

void MainFrame::EnableImageCommands(bool on)
{
    if (toolBar)
        for (int index : kImageTools)
            toolBar->SetEnabled(index, on ? 1 : 0);
    // Add and Delete are buttons 1 and 2, in the order of kEditButtons.
    if (editBar) {
        editBar->SetEnabled(1, on ? 1 : 0);
        editBar->SetEnabled(2, on ? 1 : 0);
    }
}
