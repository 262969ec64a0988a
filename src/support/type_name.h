#pragma once
// Readable class names for messages ("GameManager", not a mangled name).
#include <string>
#include <typeinfo>

namespace lg {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledTypeName(typeid(T));
}

}  // namespace lg
