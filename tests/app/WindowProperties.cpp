/*
 * Reads one property of a window over a display connection opened for that call alone, and copies
 * it into containers that outlive the connection. The three public functions share one reader and
 * each hand out one part of its result, so a caller that wants both value and type asks the server
 * twice.
 */
#include "WindowProperties.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace WindowProperties {

namespace {

// The property's format decides which vector is filled: 8-bit items go to bytes, 32-bit items to
// cardinals, and the other stays empty.
struct Property
{
    std::string typeName;
    std::vector<unsigned char> bytes;
    std::vector<unsigned long> cardinals;
};

Property read(const std::string& window, const std::string& name)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        throw std::runtime_error("cannot open the display");
    Property property;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Long enough for the largest icon: the length is counted in 32-bit units.
    const long longest = 1L << 24;
    // Base 0 lets the window be given as 0x200002, the form xwininfo prints, or in decimal. The
    // False after the range keeps the property on the window after reading.
    const int status = XGetWindowProperty(display.get(), std::strtoul(window.c_str(), nullptr, 0),
                                          XInternAtom(display.get(), name.c_str(), False), 0, longest, False,
                                          AnyPropertyType, &type, &format, &count, &remaining, &data);
    if (status != Success || type == None)
        return property;
    if (format == 8)
        property.bytes.assign(data, data + count);
    else if (format == 32)
    {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        property.cardinals.assign(values, values + count);
    }
    // Xlib owns this buffer, so it is freed only after the items are copied out.
    XFree(data);
    if (char* typeName = XGetAtomName(display.get(), type))
    {
        property.typeName = typeName;
        XFree(typeName);
    }
    return property;
}

} // namespace

std::string bytes(const std::string& window, const std::string& property)
{
    const std::vector<unsigned char> found = read(window, property).bytes;
    return std::string(found.begin(), found.end());
}

std::vector<unsigned long> cardinals(const std::string& window, const std::string& property)
{
    return read(window, property).cardinals;
}

std::string type(const std::string& window, const std::string& property)
{
    return read(window, property).typeName;
}

} // namespace WindowProperties
