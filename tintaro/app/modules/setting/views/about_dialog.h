#pragma once

#include "app/modules/widgets/dialog_card.h"
#include "platform/services.h"

// The about box: logo, name, version, the legal line and the credits, with the toolkit's licence
// list and a close button.
class AboutDialog : public DialogCard
{
    Q_OBJECT
public:
    AboutDialog(const PackageInformation &package, QWidget *parent = nullptr);

    // "© <year> <site>", with the current local year.
    static QString legalLine();

    QSize sizeHint() const override;
};
