/*
 * Turns one database setting into an open store: each kind takes the settings that concern it, and
 * a failed open hands its error text on unchanged.
 */
#include "server/open_player_store.h"

#include "server/postgres_player_store.h"
#include "server/sqlite_player_store.h"

namespace lg::server {

Result<std::unique_ptr<PlayerStore>> OpenPlayerStore(const ServerSettings& settings) {
    using R = Result<std::unique_ptr<PlayerStore>>;
    if (IsPostgresUrl(settings.database)) {
        PostgresStoreOptions options;
        options.url = settings.database;
        options.connections = settings.poolConnections;
        // One deadline serves twice in the PostgreSQL store: as the server's statement_timeout and
        // as the socket's tcp_user_timeout.
        options.statementTimeoutMs = settings.storeDeadlineMs;
        auto store = PostgresPlayerStore::Open(options);
        if (!store) return R::Fail(store.error());
        // Ownership passes from the concrete pointer to the interface pointer.
        return std::unique_ptr<PlayerStore>(std::move(*store));
    }
    SqliteStoreOptions options;
    options.path = settings.database;
    options.readers = settings.readers;
    options.busyTimeoutMs = settings.busyTimeoutMs;
    auto store = SqlitePlayerStore::Open(options);
    if (!store) return R::Fail(store.error());
    return std::unique_ptr<PlayerStore>(std::move(*store));
}

}  // namespace lg::server
