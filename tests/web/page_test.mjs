// make test-web, the page's own behaviour in headless Chromium against lumigrid-server --web on
// loopback: an address never sets options (the query-string table), the canvas at the display's
// density, safe-area insets, a window turned and back (home, the level list, a level, a popup),
// caching on a second visit (304 and immutable files), offline play from the service worker with
// the report reaching the restarted server without a reload, the page under a path prefix behind
// nginx, the text size chosen on the settings popup, and the nickname typed through the page's
// hidden text box. Screenshots go to build/web-test/.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import {
  parseArgs, startServer, launchBrowser, watchConsole, objects, waitFor, waitForObject, waitForStill, tap, drag,
  readGrid, locateWord, checks
} from './lumigrid_page.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.out, { recursive: true });
const { check, finish } = checks();
async function shot(page, name) {
  const file = path.join(args.out, name + '.png');
  await page.screenshot({ path: file });
  console.log(`     screenshot ${file}`);
}
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const touch = async (p, o) => p.touchscreen.tap(o.x + o.w / 2, o.y + o.h / 2);
const consoleLog = { lines: [], errors: [] };
const synced = (sink) => sink.lines.some((l) => l.includes('Synchronised with the game server'));

/// Opens the page and waits for the home screen and the start-up sync.
async function openHome(page, url, sink = consoleLog) {
  const before = sink.lines.filter((l) => l.includes('Synchronised with the game server')).length;
  await page.goto(url);
  await waitForObject(page, 'category_row');
  await waitFor('the start-up sync', async () =>
    sink.lines.filter((l) => l.includes('Synchronised with the game server')).length > before);
}

async function playLevel(page, tapAt = tap) {
  await tapAt(page, await waitForStill(page, 'category_row', 'Animals'));
  await tapAt(page, await waitForStill(page, 'level_tile', 'LEVEL 1'));
  await waitFor('the letter grid', async () => (await readGrid(page)).length >= 3);
  await page.waitForTimeout(1500);  // the letters wave in
  const words = (await objects(page, 'word_text')).map((o) => o.text);
  for (const word of words) {
    const at = locateWord(await readGrid(page), word.replace(/\s+/g, '').toUpperCase());
    if (at) await drag(page, at.start, at.end);
    await page.waitForTimeout(150);
  }
  return waitForObject(page, '*', { text: 'complete!', timeoutMs: 10000 }).then(() => true, () => false);
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// ---- the parameter table, without a browser ----------------------------------------------
{
  const require = createRequire(import.meta.url);
  const params = require(path.resolve('app/web/page_params.js'));
  const table = { play: { from: 'hash', validate: (t) => (/^[A-Z0-9]{6}$/.test(t) ? t : undefined) },
                  lang: { from: 'query', validate: (t) => (t === 'en' ? t : undefined) } };
  const cases = [
    ['https://x/', {}], ['https://x/?utm_source=newsletter&utm_medium=email', {}], ['https://x/?fbclid=IwAR0abc', {}],
    ['https://x/?100%25', {}], ['https://x/?%E0%A4%A', {}], ['https://x/?%E0%A4%A&lang=en', { lang: 'en' }],
    ['https://x/?--server&http://127.0.0.1:18250', {}], ['https://x/?lang=fr', {}], ['https://x/#play=ABC123', { play: 'ABC123' }],
    ['https://x/?play=ABC123', {}], ['https://x/#play=abc', {}], ['https://x/?lang=en&lang=xx#play=ZZZ999&x=%', { lang: 'en', play: 'ZZZ999' }],
  ];
  for (const [href, want] of cases) {
    const got = params.read(href, table);
    const sorted = (o) => JSON.stringify(Object.keys(o).sort().map((k) => [k, o[k]]));
    check(`page parameters of ${href}`, sorted(got) === sorted(want), JSON.stringify(got));
  }
  check('a validator that throws leaves its parameter out',
        JSON.stringify(params.read('https://x/?a=1', { a: { validate: () => { throw new Error('x'); } } })) === '{}');
}

const dbDir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumigrid-page-'));
const port = await freePort();
const serverArgs = { server: args.server, web: args.web, extraArgs: ['--database', path.join(dbDir, 'players.db')] };
let server = await startServer({ ...serverArgs, extraArgs: [...serverArgs.extraArgs, '--port', String(port)] });
const browser = await launchBrowser();
let nginx = null;
try {
  const origin = new URL(server.url).origin;

  // ---- the address is data: every address starts the game on its own origin ---------------
  for (const query of ['', '?utm_source=newsletter&utm_medium=email', '?fbclid=IwAR0abc', '?100%25', '?%E0%A4%A',
                       '?--server&http://127.0.0.1:18250', '?--data-dir&/tmp', '?--ads-local']) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    const sink = { lines: [], errors: [] };
    watchConsole(page, sink);
    const elsewhere = [];
    page.on('request', (r) => { if (new URL(r.url()).origin !== origin) elsewhere.push(r.url()); });
    const started = await openHome(page, server.url + '/' + query, sink).then(() => true, (e) => e.message);
    check(`the game starts at /${query}`, started === true, started);
    check(`  and talks only to its own origin`, elsewhere.length === 0, elsewhere.join(', '));
    check(`  and saves in IndexedDB`, sink.lines.some((l) => l.includes('Save file path: /data/save.json')) &&
          await page.evaluate(() => FS.lookupPath('/data').node.mount.type === IDBFS));
    check(`  with no test ad network`, !sink.lines.some((l) => /local test ad network|AdsLocal/i.test(l)));
    consoleLog.errors.push(...sink.errors);
    await context.close();
  }

  // ---- sharp at any density ---------------------------------------------------------------
  let rowAt1 = null;
  for (const ratio of [1, 2, 3]) {
    const context = await browser.newContext({ ...PHONE, deviceScaleFactor: ratio });
    const page = await context.newPage();
    watchConsole(page, consoleLog);
    await openHome(page, server.url + '/');
    const [w, h, cw, ch] = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, c.clientWidth, c.clientHeight];
    });
    check(`at device scale ${ratio} the canvas has CSS size x ${ratio} pixels`,
          w === Math.floor(cw * ratio) && h === Math.floor(ch * ratio) && cw === 390, `${w}x${h} for ${cw}x${ch}`);
    const row = await waitForStill(page, 'category_row', 'Animals');
    if (ratio === 1) rowAt1 = row;
    check(`  and lays out the same in CSS pixels`, Math.abs(row.w - rowAt1.w) < 1 && Math.abs(row.y - rowAt1.y) < 1,
          `${row.w}x${row.h}@${row.y} vs ${rowAt1.w}x${rowAt1.h}@${rowAt1.y}`);
    if (ratio === 3) {
      await shot(page, 'phone3-home');
      await touch(page, row);
      const tile = await waitForStill(page, 'level_tile', 'LEVEL 1').catch(() => null);
      check('  and a touch lands where it is drawn', !!tile);
      await shot(page, 'phone3-levels');
    }
    await context.close();
  }

  // ---- safe-area insets reach the screens ---------------------------------------------------
  {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watchConsole(page, consoleLog);
    // A phone's notch and home bar, as env(safe-area-inset-*) reports them.
    // (Set through the style object: the page's policy refuses style elements it did not ship.)
    await page.addInitScript(() => {
      document.addEventListener('DOMContentLoaded', () => {
        document.getElementById('safe-area-probe').style.padding = '47px 0px 34px 0px';
      });
    });
    await openHome(page, server.url + '/');
    const insets = await page.evaluate(() => Module.lumigridPage.safeAreaInsets());
    check('the page reads the safe-area insets', insets[0] === 47 && insets[2] === 34, insets.join(','));
    const top = [...await objects(page, 'settings_button'), ...await objects(page, 'coins_text')];
    check('the home bar sits below the notch', top.length >= 2 && top.every((o) => o.y >= 47),
          top.map((o) => `${o.name}@${o.y.toFixed(1)}`).join(', '));
    await shot(page, 'phone-safe-area');
    await context.close();
  }

  // ---- a window turned and back: home, the level list, a level and a popup --------------------
  {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watchConsole(page, consoleLog);
    await openHome(page, server.url + '/');
    let view = { w: 390, h: 844 };
    // On the screen: wholly inside across, at least partly inside down (lists scroll).
    const inside = async (name) => (await objects(page, name)).filter((o) => o.w > 0 && o.y + o.h > 0 && o.y < view.h &&
                                                                         o.x >= -1 && o.x + o.w <= view.w + 1);
    const wholly = (o) => o.x >= -1 && o.y >= -1 && o.x + o.w <= view.w + 1 && o.y + o.h <= view.h + 1;
    const setView = async (w, h) => { view = { w, h }; await page.setViewportSize({ width: w, height: h }); await page.waitForTimeout(600); };
    const sideways = () => setView(844, 390);
    const upright = () => setView(390, 844);

    await sideways();
    const rows = await inside('category_row');
    const card = (await objects(page, 'continue_button'))[0];
    check('turned, the home screen keeps its rows', rows.length >= 3, `${rows.length} rows`);
    check('  beside the continue card', !!card && wholly(card) && rows.every((r) => r.x >= card.x + card.w - 1));
    await shot(page, 'phone-home-sideways');
    await upright();
    check('after turning back, the home screen keeps its rows', (await inside('category_row')).length >= 5);

    await touch(page, await waitForStill(page, 'category_row', 'Animals'));
    await waitForStill(page, 'level_tile', 'LEVEL 1');
    await sideways();
    let tiles = await inside('level_tile');
    check('turned, the level list shows more tiles a row', tiles.length >= 10 &&
          new Set(tiles.map((t) => Math.round(t.x))).size >= 5, `${tiles.length} tiles`);
    await shot(page, 'phone-levels-sideways');
    await upright();
    tiles = await inside('level_tile');
    check('after turning back, the level list keeps its tiles', tiles.length >= 9, `${tiles.length} tiles`);
    await shot(page, 'phone-levels-turned-back');

    await touch(page, await waitForStill(page, 'level_tile', 'LEVEL 1'));
    await waitFor('the letter grid', async () => (await readGrid(page)).length >= 3);
    await page.waitForTimeout(1500);  // the letters wave in
    await sideways();
    const cells = (await objects(page, 'character_grid_item')).filter((o) => o.w > 0);
    const words = (await objects(page, 'word_text')).filter((o) => o.w > 0);
    const right = Math.max(...cells.map((c) => c.x + c.w));
    check('turned, the board and its words are on the screen', cells.length >= 36 && cells.every(wholly) &&
          words.length > 0 && words.every(wholly), `${cells.length} cells, ${words.length} words`);
    check('  the words beside the board', words.every((w) => w.x >= right - 1));
    await shot(page, 'phone-level-sideways');
    const hint = (await objects(page, 'letter_hint_button'))[0];
    check('  and the hint buttons too', !!hint && wholly(hint));
    await touch(page, hint);
    const caption = await waitForObject(page, 'caption', { text: 'every cell with it lights up' }).catch(() => null);
    await page.waitForTimeout(600);  // the popup zooms in
    const letters = (await objects(page, 'letter_button')).filter((o) => o.w > 0);
    const cancel = (await objects(page, 'cancel_button')).filter((o) => o.w > 0);
    check('turned, the letter picker is whole on the screen', letters.length > 0 && letters.every(wholly) &&
          cancel.length > 0 && cancel.every(wholly), `${letters.length} letters`);
    const shown = (await objects(page, 'caption')).find((o) => o.text.includes('every cell'));
    check('  with a caption that can be read', !!caption && !!shown && shown.h >= 12, shown ? `${shown.h} px` : 'none');
    await shot(page, 'phone-letter-picker-sideways');
    await upright();
    const again = (await objects(page, 'letter_button')).filter((o) => o.w > 0);
    check('after turning back, the letter picker is whole on the screen', again.length > 0 && again.every(wholly));
    await shot(page, 'phone-letter-picker-turned-back');
    await context.close();
  }

  // ---- a second visit: 304 for the page, nothing for the hashed files -----------------------
  {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    watchConsole(page, consoleLog);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    // The status on the wire (a revalidated response is reported as the cached 200 elsewhere).
    const statuses = {};
    const urls = {};
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    cdp.on('Network.requestWillBeSent', (e) => { urls[e.requestId] = new URL(e.request.url).pathname; });
    cdp.on('Network.responseReceivedExtraInfo', (e) => { if (urls[e.requestId]) statuses[urls[e.requestId]] = e.statusCode; });
    await openHome(page, server.url + '/');
    const first = bytes;
    bytes = 0;
    for (const k of Object.keys(statuses)) delete statuses[k];
    await openHome(page, server.url + '/');
    const second = bytes;
    console.log(`     first visit ${first} bytes, second visit ${second} bytes`);
    check('a second visit transfers under 10 % of the first', second < first * 0.1, `${second} of ${first}`);
    check('  index.html comes back 304', statuses['/'] === 304, JSON.stringify(statuses));
    check('  and the hashed files are not asked for again',
          !Object.keys(statuses).some((p) => /lumigrid\.[0-9a-f]{12}\./.test(p)), JSON.stringify(statuses));
    await context.close();
  }

  // ---- offline: the service worker serves the page, the report waits for the server --------
  {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const sink = { lines: [], errors: [] };
    watchConsole(page, sink);
    await openHome(page, server.url + '/', sink);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor('the service worker to control the page', async () => page.evaluate(async () => {
      const names = await caches.keys();
      return names.length > 0 && (await (await caches.open(names[0])).keys()).length >= 5;
    }));
    const device = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/data/device_id')).trim());
    await server.stop({ keepData: true });
    await page.reload();
    await waitForObject(page, 'category_row', { timeoutMs: 20000 });
    check('with the server stopped the page opens from the service worker', true);
    const notice = await waitForObject(page, 'Button CenterOk', { timeoutMs: 20000 }).catch(() => null);
    check('  and says the server is not answering', !!notice &&
          (await objects(page, '*')).some((o) => o.text.includes('not answering')));
    await shot(page, 'phone-offline-notice');
    if (notice) await touch(page, notice);
    check('  and a level is played and completed', await playLevel(page, touch));
    await shot(page, 'phone-offline-completed');
    server = await startServer({ ...serverArgs, extraArgs: [...serverArgs.extraArgs, '--port', String(port)] });
    const counter = async () => {
      const r = await fetch(server.url + '/Lumigrid/ws_get_point_category.php', {
        method: 'POST', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
        body: 'Device_uid=' + encodeURIComponent(device) });
      const records = await r.json().catch(() => []);
      return records[0] ? Number(records[0].c1) : -1;
    };
    const reached = await waitFor('the held report', async () => (await counter()) >= 1, 30000).then(() => true, () => false);
    check('  then the report reaches the restarted server without a reload', reached, `c1 = ${await counter()}`);
    consoleLog.errors.push(...sink.errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to load resource|could not reach the server/.test(e)));
    await context.close();
  }

  // ---- under a path prefix behind nginx ----------------------------------------------------
  {
    const nginxBin = ['/usr/sbin/nginx', '/usr/bin/nginx'].find((p) => fs.existsSync(p));
    if (!check('nginx is installed for the path-prefix test', !!nginxBin)) throw new Error('no nginx');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lumigrid-nginx-'));
    const nginxPort = await freePort();
    fs.writeFileSync(path.join(dir, 'nginx.conf'), `
daemon off; worker_processes 1; pid ${dir}/nginx.pid; error_log ${dir}/error.log;
events { worker_connections 64; }
http {
  access_log off;
  client_body_temp_path ${dir}/t1; proxy_temp_path ${dir}/t2; fastcgi_temp_path ${dir}/t3;
  uwsgi_temp_path ${dir}/t4; scgi_temp_path ${dir}/t5;
  server {
    listen 127.0.0.1:${nginxPort};
    location /game/ { proxy_pass http://127.0.0.1:${port}/; proxy_set_header Host $host; }
  }
}`);
    nginx = spawn(nginxBin, ['-p', dir, '-c', path.join(dir, 'nginx.conf')], { stdio: 'ignore' });
    nginx.dir = dir;
    await waitFor('nginx', () => new Promise((r) => {
      const s = net.connect(nginxPort, '127.0.0.1', () => { s.end(); r(true); });
      s.on('error', () => r(false));
    }));
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    const sink = { lines: [], errors: [] };
    watchConsole(page, sink);
    const api = [];
    page.on('request', (r) => { if (r.url().includes('/Lumigrid/')) api.push(new URL(r.url()).pathname); });
    const ok = await openHome(page, `http://127.0.0.1:${nginxPort}/game/`, sink).then(() => true, (e) => e.message);
    check('under /game/ behind nginx the page syncs with its server', ok === true && synced(sink), ok);
    check('  through /game/Lumigrid/', api.length > 0 && api.every((p) => p.startsWith('/game/Lumigrid/')), api.join(', '));
    consoleLog.errors.push(...sink.errors);
    await context.close();
  }

  // ---- the text size, chosen on the settings popup: larger letters at once, kept over a reload --
  {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watchConsole(page, consoleLog);
    const centreIn = (o, b) => o.x + o.w / 2 >= b.x && o.x + o.w / 2 <= b.x + b.w && o.y + o.h / 2 >= b.y &&
                               o.y + o.h / 2 <= b.y + b.h;
    // The three text size buttons, smallest first (each an "A" at its size), and the one marked.
    const sizeButtons = async () => (await objects(page, 'text_size_button')).filter((o) => o.w > 0)
      .sort((a, b) => a.x - b.x);
    const markedSize = async () => {
      const marks = (await objects(page, 'chosen')).filter((o) => o.w > 0);
      return marks.length === 1 ? (await sizeButtons()).findIndex((b) => centreIn(marks[0], b)) : -1;
    };
    const openSettings = async () => {
      await touch(page, await waitForStill(page, 'settings_button', ''));
      await waitForStill(page, 'text_size_button', 'A');
      return markedSize();
    };
    const letterHeight = async () => {
      await touch(page, await waitForStill(page, 'category_row', 'Animals'));
      await touch(page, await waitForStill(page, 'level_tile', 'LEVEL 1'));
      await waitFor('the letter grid', async () => (await readGrid(page)).length >= 3);
      await page.waitForTimeout(1500);  // the letters wave in
      return Math.max(...(await objects(page, 'character_text')).map((o) => o.h));
    };
    await openHome(page, server.url + '/');
    let chosen = await openSettings();
    check('the text size starts at normal', chosen === 0, `button ${chosen}`);
    await touch(page, (await sizeButtons())[2]);
    await page.waitForTimeout(300);
    check('  a tap on the largest "A" marks it', (await markedSize()) === 2);
    await shot(page, 'phone-settings-largest-text');
    await touch(page, await waitForStill(page, 'done_button', 'Done'));
    const largest = await letterHeight();
    await shot(page, 'phone-level-largest-text');
    await openHome(page, server.url + '/');
    chosen = await openSettings();
    check('  and the choice is kept over a reload', chosen === 2, `button ${chosen}`);
    await touch(page, (await sizeButtons())[0]);
    await page.waitForTimeout(300);
    await touch(page, await waitForStill(page, 'done_button', 'Done'));
    const normal = await letterHeight();
    check('  the largest text draws the grid\'s letters larger', largest > normal * 1.2, `${largest} px against ${normal}`);
    await context.close();
  }

  // ---- the nickname through the hidden text box ---------------------------------------------
  {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    watchConsole(page, consoleLog);
    await openHome(page, server.url + '/');
    await touch(page, await waitForObject(page, 'm_ChangeNameButton'));
    const focused = await waitFor('the text box to take focus', () =>
      page.evaluate(() => document.activeElement && document.activeElement.id === 'text-box')).catch(() => false);
    check('editing the nickname focuses the page\'s text box (a phone keyboard opens)', focused);
    await page.keyboard.type('Zoë 42');
    await page.waitForTimeout(200);
    await shot(page, 'phone-name-typing');
    await page.keyboard.press('Enter');
    const name = await waitForObject(page, 'm_TextName', { text: 'Zoë 42' }).catch(() => null);
    check('typing "Zoë 42" replaces the default name', !!name, (await objects(page, 'm_TextName')).map((o) => o.text).join());
    await context.close();
  }

  check('the console shows no errors', consoleLog.errors.length === 0, '\n  ' + consoleLog.errors.join('\n  '));
} catch (e) {
  check('the page run finished', false, e.stack || String(e));
  console.log('console of the page:\n  ' + consoleLog.lines.slice(-40).join('\n  '));
} finally {
  await browser.close();
  await server.stop();
  if (nginx) { nginx.kill('SIGTERM'); fs.rmSync(nginx.dir, { recursive: true, force: true }); }
  fs.rmSync(dbDir, { recursive: true, force: true });
}
finish();
