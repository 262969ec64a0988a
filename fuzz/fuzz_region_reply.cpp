// The ad network's region reply: any body reads as in the EEA, outside it, or not understood,
// quickly and within the reader's cap; a body over the cap is never understood.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "src/ads/mobile_ads_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    fuzz::InputClock clock;
    const std::optional<bool> answer = MobileAdsManager::ReadRegionReply(body);
    if (answer && size > MobileAdsManager::kMaxRegionReplyBytes) fuzz::Fail("a reply over the cap was read");
    return 0;
}
