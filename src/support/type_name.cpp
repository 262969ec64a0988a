/*
 * Demangles a type's runtime name and cuts its namespaces, falling back to the mangled text when
 * demangling fails.
 */
#include "src/support/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace lg {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    std::free(raw);
    // Drop namespaces: messages name the class only.
    auto colon = name.rfind("::");
    // Templates stay whole: their last "::" may sit inside an argument.
    if (colon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace lg
