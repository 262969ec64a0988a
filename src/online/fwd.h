#pragma once
namespace lg {
class DataMgr;
}  // namespace lg
