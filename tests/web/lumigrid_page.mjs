// Shared pieces of the browser tests: lumigrid-server with --web on a loopback port, Debian's
// Chromium through playwright-core, and the page's object query (lumigrid_objects) that tells
// where things are on the canvas, so the tests tap and drag with real pointer events.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function parseArgs(argv) {
  const args = { server: 'build/lumigrid-server', web: 'build/web', out: 'build/web-test' };
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    if (!(name in args) || i + 1 >= argv.length) throw new Error(`unknown or incomplete flag ${argv[i]}`);
    args[name] = argv[++i];
  }
  return args;
}

/// Starts lumigrid-server on a free loopback port serving the page folder; resolves once it listens.
export async function startServer({ server, web, extraArgs = [] }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumigrid-web-'));
  const child = spawn(server, ['--web', web, '--port', '0', '--database', path.join(dir, 'players.db'), ...extraArgs],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('lumigrid-server did not start:\n' + log)), 15000);
    child.stdout.on('data', (d) => {
      log += d;
      const m = /listening on (http:\/\/\S+)/.exec(log);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`lumigrid-server exited (${code}):\n${log}`)); });
  });
  return {
    url,
    log: () => log,
    /// keepData: the database stays for a server started again on it.
    async stop({ keepData = false } = {}) {
      if (child.exitCode === null) {
        child.kill('SIGTERM');
        await new Promise((r) => child.once('exit', r));
      }
      if (!keepData) fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

/// The chromium on PATH (or $CHROMIUM): users' browsers live in different places.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('chromium not found on PATH (Debian package chromium; scripts/install-deps installs it)');
}

export async function launchBrowser() {
  // This machine's network is closed: Chromium's own background traffic is turned off.
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
}

/// Collects console errors and page errors of a page (the test fails on any).
export function watchConsole(page, sink) {
  page.on('console', (m) => {
    const line = `${m.type()}: ${m.text()}`;
    sink.lines.push(line);
    if (m.type() === 'error') sink.errors.push(line);
  });
  page.on('pageerror', (e) => sink.errors.push(`pageerror: ${e.message}`));
}

/// Active objects whose name matches (trailing "*": prefix), with their page rectangles and texts.
export async function objects(page, pattern) {
  return page.evaluate((p) => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._lumigrid_objects) return [];
    return JSON.parse(Module.ccall('lumigrid_objects', 'string', ['string'], [p]));
  }, pattern);
}

export async function waitFor(what, fn, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/// Waits for an on-screen object (with a size) and returns it.
export async function waitForObject(page, name, { text, timeoutMs } = {}) {
  return waitFor(`"${name}"${text ? ` showing "${text}"` : ''}`, async () => {
    const found = (await objects(page, name)).filter((o) => o.w > 0 && o.h > 0 && (!text || o.text.includes(text)));
    return found[0];
  }, timeoutMs);
}

/// Waits until the object stands still (screens slide and fade in) and returns it.
export async function waitForStill(page, name, text, timeoutMs = 15000) {
  let last = null;
  return waitFor(`"${name}" "${text}" to stand still`, async () => {
    const o = (await objects(page, name)).find((x) => x.w > 0 && x.text === text);
    const still = o && last && o.x === last.x && o.y === last.y && o.w === last.w && o.h === last.h;
    last = o;
    if (still) return o;
    await new Promise((r) => setTimeout(r, 100));
    return null;
  }, timeoutMs);
}

export function centre(o) {
  return { x: o.x + o.w / 2, y: o.y + o.h / 2 };
}

/// A tap as a person does it: press and release over the object's centre.
export async function tap(page, o) {
  const c = centre(o);
  await page.mouse.move(c.x, c.y);
  await page.mouse.down();
  await page.mouse.up();
}

/// Drags from one point to another through the points between, as a finger does.
export async function drag(page, from, to, steps = 12) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}

/// The letter grid on screen: rows of {letter, x, y} sorted top to bottom, left to right.
export async function readGrid(page) {
  const cells = (await objects(page, 'character_grid_item')).filter((o) => o.w > 0 && o.text);
  const rows = [];
  for (const c of cells.sort((a, b) => a.y - b.y || a.x - b.x)) {
    const row = rows.find((r) => Math.abs(r[0].y - c.y) < c.h / 2);
    if (row) row.push(c); else rows.push([c]);
  }
  return rows.map((r) => r.sort((a, b) => a.x - b.x).map((c) => ({ letter: c.text, ...centre(c) })));
}

/// Where a word lies in the grid (any of the eight directions), or null.
export function locateWord(grid, word) {
  const dirs = [[0, 1], [1, 0], [1, 1], [-1, 1], [0, -1], [-1, 0], [-1, -1], [1, -1]];
  for (let r = 0; r < grid.length; ++r) {
    for (let c = 0; c < grid[r].length; ++c) {
      for (const [dr, dc] of dirs) {
        let ok = true;
        for (let i = 0; i < word.length && ok; ++i) {
          const row = grid[r + dr * i];
          ok = !!row && !!row[c + dc * i] && row[c + dc * i].letter === word[i];
        }
        if (ok) return { start: grid[r][c], end: grid[r + dr * (word.length - 1)][c + dc * (word.length - 1)] };
      }
    }
  }
  return null;
}

/// The checks of one test file: `check` prints each result, `finish` prints the tally and exits.
export function checks() {
  const tally = { passed: 0, failed: 0 };
  const check = (what, ok, detail = '') => {
    if (ok) { ++tally.passed; console.log(`ok   ${what}`); } else { ++tally.failed; console.log(`FAIL ${what}${detail ? ': ' + detail : ''}`); }
    return ok;
  };
  const fail = () => { ++tally.failed; };
  const finish = () => {
    console.log(`${tally.passed} passed, ${tally.failed} failed`);
    process.exit(tally.failed ? 1 : 0);
  };
  return { check, fail, finish };
}
