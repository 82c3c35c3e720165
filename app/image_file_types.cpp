/*
 * Builds the open and save dialog requests and relates image kinds, save types and file
 * extensions. Save types count from 1 in the order the save request lists them, so reordering that
 * list would break the preset and the extension check.
 */
#include "app/image_file_types.h"

#include "app/text_compare.h"

FileDialogRequest OpenImageRequest()
{
    FileDialogRequest request;
    request.title = "Select file to open";
    request.types = {{"JPEG or TIFF files (*.JPG, *.TIF)", {"*.JPG", "*.TIF"}}};
    request.typeIndex = 1;
    return request;
}

FileDialogRequest SaveImageRequest(int32_t presetType, const std::string& proposedName)
{
    FileDialogRequest request;
    request.title = "Save file as";
    request.types = {
        {"JPEG file", {"*.JPG"}},
        {"8 bit TIFF file", {"*.TIF"}},
        {"16 bit TIFF file", {"*.TIF"}},
    };
    request.typeIndex = presetType;
    request.proposedName = proposedName;
    return request;
}

int32_t SaveTypeForKind(int32_t kind)
{
    // A kind outside 1 to 3 is offered as JPEG.
    return kind >= 1 && kind <= 3 ? kind : 1;
}

bool FileNameExtension(const std::string& path, std::string& extension)
{
    const size_t nameStart = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/my.pics/photo" has no extension, while
    // "photo." has an empty one and still gives true.
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) {
        extension.clear();
        return false;
    }
    extension = path.substr(dot + 1);
    return true;
}

bool ExtensionFitsSaveType(const std::string& path, int32_t type)
{
    std::string extension;
    if (!FileNameExtension(path, extension))
        return false;
    if (type == 1)
        return EqualIgnoringCase(extension, "JPG");
    if (type == 2 || type == 3)
        return EqualIgnoringCase(extension, "TIF");
    return false;
}
