#pragma once

#include "framework/widgets/route.h"

#include <QList>

// The route table: every named route, its screen and its binding.
class AppPages
{
public:
    static QList<RoutePage> routes();
};
