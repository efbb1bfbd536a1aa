#include "links/core/LinkTable.h"

namespace links {

// Scans the rows in order and returns the first match's link, or nullptr when no row matches.
const char* FindLink(int32_t folder, int32_t item) {
    for (const LinkRow& row : LinkTable) {
        if (row.folder == folder && row.item == item) {
            return row.link;
        }
    }
    return nullptr;
}

}  // namespace links
