#pragma once

// The services library in one include.
#include "cglobal.h"
#include "jsonvalue.h"
#include "logger.h"
#include "qcommonmethod.h"
#include "qdtaproduct.h"
#include "qhttpclient.h"
#include "qmsgbox.h"
#include "quser.h"
#include "quserhelp.h"
