#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xs {

// Another program's copy: owns the CLIPBOARD selection on a display with
// bytes under one or more targets ("image/png", "image/bmp", "UTF8_STRING"),
// and answers every program that asks, as a real owner does, from a thread
// with a connection of its own, until it is destroyed or another client
// takes the selection. It answers TARGETS (TARGETS, TIMESTAMP, then its
// targets in the order of their names), TIMESTAMP and its own targets, and
// refuses the rest.
//
// Data larger than `chunk` bytes goes incrementally (INCR): first the size,
// then a piece each time the requestor deletes the property. The default
// chunk is what one request may carry on the server (16 MiB with
// BIG-REQUESTS); tests pass a small one to make a transfer incremental.
//
// Written in Xlib rather than by running xclip: no package to install, and
// the test can see which targets were asked for, in which order.
class ClipboardOffer {
public:
    ClipboardOffer(const std::string& display, std::map<std::string, std::string> targets, size_t chunk = 0);
    ~ClipboardOffer();
    ClipboardOffer(const ClipboardOffer&) = delete;
    ClipboardOffer& operator=(const ClipboardOffer&) = delete;

    // It got the selection and nobody has taken it since.
    bool Owning() const;
    const std::string& Problem() const;
    // Every target asked for so far, in order (TARGETS included).
    std::vector<std::string> Requests() const;
    // How many incremental transfers reached their end.
    int CompletedIncrementalTransfers() const;

private:
    // Xlib stays out of this header, so that it goes before or after
    // GoogleTest's (Xlib's macro None breaks them).
    struct Owner;
    std::unique_ptr<Owner> owner;
};

} // namespace xs
