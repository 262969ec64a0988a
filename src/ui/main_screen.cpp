/*
 * Counts refresh requests for the home screen and touches nothing else.
 */
#include "src/ui/main_screen.h"

namespace lg {

void MainScreen::UpdateUI() { ++updateRequests_; }

}  // namespace lg
