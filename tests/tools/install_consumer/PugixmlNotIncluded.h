// Included right after an installed header: the build fails when that header brought in
// pugixml's, which a program that reads no XML itself must not need. The header is found on
// every machine that builds the library, so its absence from the search path proves nothing;
// its own macros tell whether it was read.
#if defined(HEADER_PUGIXML_HPP) || defined(PUGIXML_VERSION)
#error "an installed TarnScene header includes pugixml.hpp"
#endif
