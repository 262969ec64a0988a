// A player's own place with many players in PostgreSQL: bulk-loads them (COPY) into a private
// cluster (durable, fsync on), then prints the latency of the own-place query (p50 / p99, goal
// p99 <= 5 ms) from several threads at once, and checks after a load of saves through a real
// server that is killed twice along the way that the counts per level sum equal a full recount.
//
//   build/bench/bench_server_standing                                     10 000 000 players
//   LUMIGRID_BENCH_STANDING_PLAYERS=1000000 build/bench/bench_server_standing
#include <signal.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "protocol/protocol.h"
#include "server/child_process.h"
#include "server/field_rules.h"
#include "server/http_test_client.h"
#include "server/load_driver.h"
#include "server/postgres_player_store.h"

namespace {

namespace proto = lg::protocol;
namespace test = lg::server::test;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The index alone decides the id, so the load, the lookups and the saves all reach the same
// players: 0 gives "standing-device-100000000".
std::string DeviceId(long long i) { return "standing-device-" + std::to_string(100000000 + i); }

/// Level sums as a game's players spread: most early in the content, a few far along.
int LevelSumOf(std::mt19937_64& rng) {
    const double u = std::uniform_real_distribution<double>(0, 1)(rng);
    // Cubing pulls the values down: u = 0.5 gives 375, so about half the players lie below 375
    // while the range runs up to 2999.
    return static_cast<int>(3000 * u * u * u);
}

bool Exec(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const auto status = PQresultStatus(r);
    // Statements with and without result rows both count as success.
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "bench_server_standing: %s: %s\n", sql.c_str(), PQresultErrorMessage(r));
    // The error text belongs to the result, so the result is cleared only after printing.
    PQclear(r);
    return ok;
}

/// COPY of n players; the indexes are made after the rows, as a bulk load does.
bool Load(const std::string& url, long long n) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) != CONNECTION_OK) return false;
    // Without the trigger, the index and the unique constraint, COPY only has to write rows. The
    // counts are not kept up meanwhile, so they are rebuilt below. The chain of && stops at the
    // first statement that fails.
    bool ok = Exec(conn, "ALTER TABLE players DISABLE TRIGGER rank_counts_insert_delete") &&
              Exec(conn, "DROP INDEX players_standing") &&
              Exec(conn, "ALTER TABLE players DROP CONSTRAINT players_device_key_key");
    // The order of these columns must match the order in which each row's fields are appended
    // below; COPY assigns them by position.
    std::string columns = "device_key, name, point, level, ";
    for (const auto field : proto::kCounterFields) columns += std::string(field) + ", ";
    columns += "level_sum, rank_date, created, updated";
    ok = ok && PQresultStatus(PQexec(conn, ("COPY players (" + columns + ") FROM STDIN").c_str())) == PGRES_COPY_IN;
    // A fixed seed gives the same level sums and dates on each run.
    std::mt19937_64 rng(42);
    std::string chunk;
    for (long long i = 0; ok && i < n; ++i) {
        const int sum = LevelSumOf(rng);
        // Milliseconds spread over 1000 days, as 86 400 000 ms make one day.
        const long long date = 1700000000000LL + static_cast<long long>(rng() % 86400000000ULL);
        chunk += lg::server::DeviceKey(DeviceId(i));
        // Name, point 0, level 1, then the first counter, which takes the whole sum.
        chunk += "\tP" + std::to_string(i) + "\t0\t1\t" + std::to_string(sum);
        // The other counters are 0, so the counters of a row add up to its level_sum.
        for (std::size_t c = 1; c < proto::kCategoryCount; ++c) chunk += "\t0";
        chunk += "\t" + std::to_string(sum) + "\t" + std::to_string(date) + "\t1\t1\n";
        // Sends about 1 MiB at a time to bound memory; the second condition sends the remainder
        // with the last row.
        if (chunk.size() > (1 << 20) || i + 1 == n) {
            ok = PQputCopyData(conn, chunk.data(), static_cast<int>(chunk.size())) == 1;
            chunk.clear();
        }
    }
    ok = ok && PQputCopyEnd(conn, nullptr) == 1;
    // The outcome of the COPY only arrives after its end was sent. All results must be read up to
    // the null one before libpq accepts the next command on this connection.
    PGresult* r = PQgetResult(conn);
    ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    while ((r = PQgetResult(conn)) != nullptr) PQclear(r);
    // Indexes come first, then both count tables are rebuilt from the rows that are not banned, by
    // level sum and by level sum and day. The trigger goes back on only after that. VACUUM cannot
    // run inside a transaction block, so it is a statement of its own; it also refreshes the
    // planner's statistics before the queries are timed.
    ok = ok && Exec(conn, "ALTER TABLE players ADD CONSTRAINT players_device_key_key UNIQUE (device_key)") &&
         Exec(conn, "CREATE INDEX players_standing ON players (banned, level_sum DESC, rank_date ASC, id ASC)") &&
         Exec(conn, "DELETE FROM rank_counts") &&
         Exec(conn, "INSERT INTO rank_counts SELECT level_sum, count(*) FROM players WHERE banned = 0 GROUP BY level_sum") &&
         Exec(conn, "DELETE FROM rank_day_counts") &&
         Exec(conn, "INSERT INTO rank_day_counts SELECT level_sum, rank_date / 86400000, count(*) FROM players"
                    " WHERE banned = 0 GROUP BY level_sum, rank_date / 86400000") &&
         Exec(conn, "ALTER TABLE players ENABLE TRIGGER rank_counts_insert_delete") &&
         Exec(conn, "DELETE FROM rank_deltas") && Exec(conn, "VACUUM ANALYZE");
    PQfinish(conn);
    return ok;
}

std::string ReadState(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The "=" is part of the prefix, so a longer key that starts with the same letters does
        // not match. A missing file or key gives an empty string.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

void BM_OwnPlace(benchmark::State& state) {
    const long long players = std::max(1000, EnvInt("LUMIGRID_BENCH_STANDING_PLAYERS", 10000000));
    // The process id keeps the folders of runs at the same time apart.
    const std::string scratch = (std::filesystem::current_path() / ("bench-standing-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(scratch);
    const std::string stateFile = scratch + "/cluster.state";
    const std::string script = std::string(LUMIGRID_TEST_DATA_DIR) + "/../server/postgres-cluster";
    if (std::system(("LUMIGRID_POSTGRES_DURABLE=1 bash " + script + " start " + stateFile + " >/dev/null").c_str()) != 0) {
        state.SkipWithError("no PostgreSQL cluster (scripts/install-deps installs PostgreSQL)");
        for (auto _ : state) {
        }
        return;
    }
    const std::string admin = ReadState(stateFile, "url");
    // Swaps the database name after the last '/': a URL ending in "/postgres" then ends in
    // "/standing".
    const std::string url = admin.substr(0, admin.rfind('/') + 1) + "standing";
    {
        PGconn* conn = PQconnectdb(admin.c_str());
        // Made through the cluster's own database, as a database must exist before anyone can
        // connect to it.
        Exec(conn, "CREATE DATABASE standing");
        PQfinish(conn);
    }
    for (auto _ : state) {
        lg::server::PostgresStoreOptions options;
        options.url = url;
        // As many connections as there are asking threads below.
        options.connections = 8;
        {
            // The inner scope closes this store before Load alters the tables.
            auto schema = lg::server::PostgresPlayerStore::Open(options);  // makes the tables
            if (!schema) {
                state.SkipWithError(schema.error().c_str());
                // Leaves by break and not by return, so the cluster is still stopped and the
                // folder removed at the end.
                break;
            }
        }
        const auto loadStart = Clock::now();
        if (!Load(url, players)) {
            state.SkipWithError("bulk load failed");
            break;
        }
        const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
        auto store = lg::server::PostgresPlayerStore::Open(options);
        if (!store) {
            state.SkipWithError(store.error().c_str());
            break;
        }
        // Own places of random players from 8 threads at once.
        constexpr int kThreads = 8;
        constexpr int kAsks = 2000;
        // Each thread appends only to its own vector, so no lock is needed; they are merged after
        // the joins.
        std::vector<std::vector<float>> latencies(kThreads);
        std::atomic<int> wrong{0};
        std::vector<std::thread> askers;
        for (int t = 0; t < kThreads; ++t) {
            askers.emplace_back([&, t] {
                // A different seed per thread, so the threads ask for different players.
                std::mt19937_64 rng(static_cast<std::uint64_t>(t) + 7);
                for (int i = 0; i < kAsks; ++i) {
                    const long long who = static_cast<long long>(rng() % static_cast<std::uint64_t>(players));
                    const auto start = Clock::now();
                    const auto standing = (*store)->Standing(lg::server::DeviceKey(DeviceId(who)));
                    latencies[t].push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
                    // Counts failed queries, players not found and a total that differs from the
                    // number loaded. The place itself is not compared.
                    if (!standing.ok() || !standing->has_value() || (*standing)->players != players) ++wrong;
                }
            });
        }
        for (auto& a : askers) a.join();
        std::vector<float> all;
        for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        const double p50 = test::LoadStats::Percentile(all, 50);
        const double p99 = test::LoadStats::Percentile(all, 99);
        // The goal counts as met only if no answer was wrong: 8 * 2000 = 16 000 answers are
        // checked.
        std::printf("own place, %lld players in PostgreSQL (loaded in %.0f s): p50 %.3f ms  p99 %.3f ms  wrong %d  "
                    "goal p99 <= 5 ms: %s\n",
                    players, loadSeconds, p50, p99, wrong.load(), p99 <= 5 && wrong == 0 ? "met" : "MISSED");
        std::fflush(stdout);
        state.counters["p50_ms"] = p50;
        state.counters["p99_ms"] = p99;

        // Saves through a real server, killed twice mid-load; then the counts against a recount.
        store->reset();
        long long saves = 0;
        // Rounds 0 and 1 are killed, round 2 runs its load to the end; all three use the same
        // database, so each starts on what the one before left.
        for (int round = 0; round < 3; ++round) {
            test::ChildServer server;
            std::string error;
            if (!server.Spawn(url, &error, 0, {"--pool", "8"})) {
                std::fprintf(stderr, "bench_server_standing: %s\n", error.c_str());
                break;
            }
            test::LoadPlan plan;
            plan.port = server.port();
            plan.connections = 64;
            plan.threads = 2;
            plan.seconds = 2;
            plan.request = [players](int connection, long long n) {
                // Seeded by the connection that first calls it on a thread; later connections on
                // that thread go on with the same sequence.
                thread_local std::mt19937_64 rng(static_cast<std::uint64_t>(connection) * 31 + 1);
                (void)n;
                // Picks from the loaded range, so the saves go to existing players.
                std::string body = "device_uid=" + DeviceId(static_cast<long long>(rng() % static_cast<std::uint64_t>(players))) +
                                   "&game_point=1&game_level=1";
                for (std::size_t c = 0; c < proto::kCategoryCount; ++c) {
                    body += "&" + std::string(proto::kCounterFields[c]) + "=" + std::to_string(rng() % 80);
                }
                return test::RequestBytes("POST", proto::kSavePointPath, body, "application/x-www-form-urlencoded");
            };
            // The last round ends with a stop; the others with a kill in the middle of the load.
            std::thread killer;
            if (round < 2) {
                // RunLoad blocks until the load is over, so the kill needs its own thread. It
                // comes 1.2 s into a 2 s load, and SIGKILL gives the server no chance to finish
                // its work.
                killer = std::thread([&server] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                    kill(server.pid(), SIGKILL);
                });
            }
            const test::LoadStats stats = test::RunLoad(plan);
            // The thread uses server by reference, so it must end before server leaves scope.
            if (killer.joinable()) killer.join();
            saves += stats.ok;
        }
        auto check = lg::server::PostgresPlayerStore::Open(options);
        // A store that cannot be opened becomes a failed status, so its error is printed in place
        // of the check's result.
        const lg::Status integrity = check ? (*check)->CheckIntegrity() : lg::Status::Fail(check.error());
        std::printf("counts per level sum after %lld acknowledged saves and two kills: %s\n", saves,
                    integrity.ok() ? "equal to a full recount" : integrity.error().c_str());
        std::fflush(stdout);
    }
    // The stop needs the state file inside scratch, so it comes before the folder is removed.
    std::system(("bash " + script + " stop " + stateFile).c_str());
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

}  // namespace

// One iteration, as each would repeat the bulk load.
BENCHMARK(BM_OwnPlace)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
