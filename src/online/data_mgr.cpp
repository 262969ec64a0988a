#include "src/online/data_mgr.h"

namespace lg {

Ref<DataMgr> DataMgr::instance;

DataMgr::DataMgr() { instance = Ref<DataMgr>(this); }

Routine DataMgr::Get_QZ_SystemInfo() { co_return; }

}  // namespace lg
