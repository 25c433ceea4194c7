// librptplatform is built with hidden symbols; what its headers declare for the engine and the
// designer is exported by this mark, one declaration at a time.
#pragma once

#define RPT_PLATFORM_API __attribute__((visibility("default")))
