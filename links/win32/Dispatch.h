#pragma once
// What a click on a service bar item does on the desktop.

#include <cstdint>

namespace links {

// Handler of the service bar's item-click event: opens the item's link, if it has one.
void onServiceItemClicked(int32_t folder, int32_t item);

// Hands one link to the desktop's default handler for its kind.
void openLink(const char* link);

}  // namespace links
