#pragma once

#include <QObject>

#include <memory>

// Work the window waits for before it closes, such as a draft being written. Whoever starts such
// work holds a token until it ends; a close asked for meanwhile happens once the last token goes.
class PendingWork : public QObject
{
    Q_OBJECT
public:
    using Token = std::shared_ptr<void>;

    // A token that outlives this object ends harmlessly.
    Token begin();
    bool isEmpty() const { return m_count == 0; }

signals:
    // The last token went.
    void finished();

private:
    int m_count = 0;
};
