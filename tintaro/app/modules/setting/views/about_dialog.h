#pragma once

#include "platform/services.h"

#include <QWidget>

// The about box: logo, name, version, the legal line and the credits, with the toolkit's licence
// list and a close button.
class AboutDialog : public QWidget
{
    Q_OBJECT
public:
    AboutDialog(const PackageInformation &package, QWidget *parent = nullptr);

    // "© <year> <site>", with the current local year.
    static QString legalLine();
};
