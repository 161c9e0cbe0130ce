// Everything an application needs from the framework.
#pragma once
#include "v/v_defs.h"
#include "v/vapp.h"
#include "v/vdialog.h"
#include "v/vicon.h"
#include "v/vlistdialog.h"
#include "v/vpane.h"
#include "v/vtimer.h"
#include "v/vwindow.h"
