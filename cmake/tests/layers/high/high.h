#pragma once
#include "ok.h"
