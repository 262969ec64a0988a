// RecyclableListItem is a class template and lives in its header; compiling the header on its own
// here keeps it self-contained.
#include "src/ui/recyclable_list_item.h"
