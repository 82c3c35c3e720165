// The open, save and multi-open file dialogs: Qt's own dialog (never the
// desktop's native one, so that it behaves the same on every desktop and on a
// bare X server), modal to the owner's window.
//
// Qt reads a type's patterns from the last parentheses of its text, and a
// description may hold parentheses of its own ("JPEG or TIFF files (*.JPG,
// *.TIF)" would give the patterns "*.JPG," and "*.TIF"). So each type is
// handed over as its description followed by a parenthesis of the real
// patterns, and the dialog shows the description alone. The chosen type is
// the position of the chosen entry, never its text: two types may list the
// same patterns.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include "platform/qt_modal.h"
#include "platform/qt_services.h"

namespace {

QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The filter texts that Qt is given, one per type, in order.
QStringList NameFilters(const FileDialogRequest& request)
{
    QStringList filters;
    for (const FileType& type : request.types) {
        QStringList patterns;
        for (const std::string& p : type.patterns)
            patterns << QString::fromStdString(p);
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        filters << QString::fromStdString(type.description) + QStringLiteral(" (") + patterns.join(' ') +
                       QStringLiteral(")");
    }
    return filters;
}

void Prepare(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    // Patterns match without regard to case: photo.jpg and SCAN.Tif are listed.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    const QStringList filters = NameFilters(request);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int preset = request.typeIndex >= 1 && request.typeIndex <= filters.size() ? request.typeIndex : 1;
        dialog.selectNameFilter(filters.at(preset - 1));
    }
    dialog.setDefaultSuffix(QString());
}

// The 1-based position of the chosen type.
int32_t ChosenType(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        if (combo->currentIndex() >= 0)
            return combo->currentIndex() + 1;
    const int index = NameFilters(request).indexOf(dialog.selectedNameFilter());
    return index >= 0 ? index + 1 : request.typeIndex;
}

// Runs the dialog; true when the user accepted a file.
bool Run(QFileDialog& dialog)
{
    return RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
}

// The names in the dialog's name field, one by one: a list in quotes
// ("a.jpg" "b.tif"), as the dialog writes a selection and a user may type
// one, or a single name.
QStringList TypedNames(QFileDialog& dialog)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = edit ? edit->text().trimmed() : QString();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1Char('"')))
        return {text};
    QStringList names;
    const QStringList parts = text.split(QLatin1Char('"'));
    for (int i = 1; i < parts.size(); i += 2)
        if (!parts.at(i).isEmpty())
            names << parts.at(i);
    return names;
}

} // namespace

namespace QtServices {

bool ChooseFileToOpen(Window* owner, const FileDialogRequest& request, std::string& path)
{
    QFileDialog dialog(DialogParentOf(owner));
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!Run(dialog))
        return false;
    path = ToPath(dialog.selectedFiles().first());
    return true;
}

bool ChooseFileToSave(Window* owner, const FileDialogRequest& request, std::string& path, int32_t& typeIndex)
{
    QFileDialog dialog(DialogParentOf(owner));
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.proposedName.empty())
        dialog.selectFile(FromPath(request.proposedName));
    if (!Run(dialog))
        return false;
    path = ToPath(dialog.selectedFiles().first());
    typeIndex = ChosenType(dialog, request);
    return true;
}

bool ChooseFilesToOpen(Window* owner, const FileDialogRequest& request, std::vector<std::string>& paths)
{
    QFileDialog dialog(DialogParentOf(owner));
    Prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!Run(dialog))
        return false;
    // Full paths: the dialog's folder and each name, joined by one "/". The
    // names are those in the name field, in their order: the dialog's own
    // selection follows the typing and drops names of another type than the
    // one listed (and, typed one key at a time, sometimes the first one),
    // though the user asked for them. Names of nothing that exists are not
    // taken.
    paths.clear();
    const QDir folder = dialog.directory();
    for (const QString& name : TypedNames(dialog)) {
        const QFileInfo file(folder, name);
        if (file.isFile())
            paths.push_back(ToPath(QDir::cleanPath(file.absoluteFilePath())));
    }
    if (paths.empty())
        for (const QString& file : dialog.selectedFiles())
            paths.push_back(ToPath(QDir::cleanPath(folder.absoluteFilePath(file))));
    return true;
}

} // namespace QtServices
