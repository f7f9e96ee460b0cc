#pragma once

#include "framework/controller.h"

#include <QWidget>

// The page of a route whose screen has not been built yet: a header with a back arrow, and an
// empty body. Its binding registers nothing.
class EmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyView(QWidget *parent = nullptr);
};

class EmptyBinding : public Bindings
{
public:
    void dependencies() override {}
};
