/*
 * Sets and reads the clipboard through Qt's MIME data, passing bytes with explicit lengths so that
 * embedded zero bytes survive.
 */
#include "platform/test_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void OfferOnClipboard(const std::vector<std::pair<std::string, std::string>>& typesAndBytes)
{
    auto* offer = new QMimeData;
    for (const auto& [type, bytes] : typesAndBytes)
        offer->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
    // The clipboard takes ownership of the offer, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(offer, QClipboard::Clipboard);
}

std::vector<std::string> ClipboardTypes()
{
    std::vector<std::string> types;
    if (const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard))
        for (const QString& type : offered->formats())
            types.push_back(type.toStdString());
    return types;
}

std::optional<std::string> ClipboardBytes(const std::string& type)
{
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString name = QString::fromStdString(type);
    // Checking the format first tells a type that is not offered from one offered with no bytes,
    // which gives an empty string.
    if (!offered || !offered->hasFormat(name))
        return std::nullopt;
    const QByteArray bytes = offered->data(name);
    return std::string(bytes.constData(), size_t(bytes.size()));
}
