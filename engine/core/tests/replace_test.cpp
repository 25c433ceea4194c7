#include "change_fixture.h"
