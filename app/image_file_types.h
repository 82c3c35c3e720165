#pragma once

#include <cstdint>
#include <string>

#include "platform/ui.h"

// The file types of the Load and Save dialogs and the checks of a chosen
// save name, without the window.
//
// The save dialog's types are, in order, "JPEG file", "8 bit TIFF file" and
// "16 bit TIFF file": the 1-based position of a type is the kind of image
// file it writes (ImageBuffer::kind), and the two convert by that alone.

// "Select file to open", one type "JPEG or TIFF files (*.JPG, *.TIF)" that
// lists *.JPG and *.TIF.
FileDialogRequest OpenImageRequest();

// "Save file as", the three types, `presetType` chosen and `proposedName`
// in the name field.
FileDialogRequest SaveImageRequest(int32_t presetType, const std::string& proposedName);

// The type the save dialog starts with for an image of `kind`: the kind
// itself, or 1 (JPEG) for a kind that is none of 1 to 3.
int32_t SaveTypeForKind(int32_t kind);

// The extension of a path: the text after the last "." of its file name (the
// part after the last "/"); false when the file name has no ".", whatever
// the folders are called.
bool FileNameExtension(const std::string& path, std::string& extension);

// Whether a chosen name fits the chosen type: "JPG" for type 1, "TIF" for
// types 2 and 3, in any case. Nothing fits another type.
bool ExtensionFitsSaveType(const std::string& path, int32_t type);
