#pragma once
// The character classes of the name rule, for callers that look at single characters. They come
// from protocol/name_rule.h (utf8proc's character database); this header stays for its callers.
#include "protocol/name_rule.h"
