// librptc is the report module linked whole; its exported calls are marked where they are defined.
#include "rptc.h"
