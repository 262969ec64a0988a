#pragma once
namespace lg {
class CommonMgr;
}  // namespace lg
