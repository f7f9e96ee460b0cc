/*
 * Carries SQLite failures as exceptions that can cross threads inside a QFuture, and looks up the
 * database service.
 */
#include "platform/sqlite.h"

#include "platform/service_registry.h"
#include "platform/services.h"

SqliteError::SqliteError(const QString &message, int code)
    : m_message(message)
    , m_code(code)
    , m_what(message.toUtf8())
{
}

const char *SqliteError::what() const noexcept
{
    // The UTF-8 bytes are kept in a member, so the pointer lasts as long as the exception.
    return m_what.constData();
}

void SqliteError::raise() const
{
    throw *this;
}

SqliteError *SqliteError::clone() const
{
    return new SqliteError(*this);
}

namespace Services {
SqliteService &sqlite()
{
    return ServiceRegistry::instance().get<SqliteService>(ServiceNames::sqlite);
}
} // namespace Services
