#pragma once

#include "app/modules/widgets/dialog_card.h"
#include "framework/widgets/dialog_layer.h"
#include "platform/services.h"

class QListWidget;
class QPlainTextEdit;

// The about box: the application's icon, name, version, the legal line and the credits, and a
// second page with the third-party components the application ships or links and their licences.
class AboutDialog : public DialogCard, public DialogSizing
{
    Q_OBJECT
public:
    AboutDialog(const PackageInformation &package, QWidget *parent = nullptr);

    // A component the application ships or links: its name, its licence's name and the
    // resources holding the licence's text.
    struct Component
    {
        QString name;
        QString licence;
        QStringList texts;
    };
    static QList<Component> components();

    // "© <year> <site>", with the current local year.
    static QString legalLine();

    QSize sizeHint() const override;
    std::optional<QSize> sizeFor(const QSize &room) const override;

    bool showsLicences() const;
    QListWidget *componentList() const { return m_components; }
    QPlainTextEdit *licenceText() const { return m_licence; }

private:
    QWidget *aboutPage(const PackageInformation &package);
    QWidget *licencesPage();
    void showComponent(int row);

    void showPage(QWidget *page);

    QWidget *m_aboutPage = nullptr;
    QWidget *m_licencesPage = nullptr;
    QListWidget *m_components = nullptr;
    QPlainTextEdit *m_licence = nullptr;
};
