// Where a category's file lies: beside the running module.
#pragma once
#include "categories.h"

// The module's directory + name + ".qdt". Returns false, leaving path empty, when the
// module's path cannot be had, the name is not plain or the path would not fit.
bool BuildModuleCategoryPath(char (&path)[PathSize], const char* name);
