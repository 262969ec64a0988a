// make bench-web: figures of the browser build, printed.
//  - transfer size of lumigrid.wasm + lumigrid.data (+ .js), raw, gzip and brotli (goal: the
//    whole game with its content under 4 MB compressed);
//  - time from navigation to the first frame of the home screen in headless Chromium on loopback
//    (goal: under 1.5 s), median of several fresh loads (empty cache and storage each time);
//  - the game screen's frame time in the page: time spent in the game per frame (input, step,
//    draw), over some seconds on a level, and the page's frame interval, at device scale 1 and 3;
//  - bytes on the wire of a first and a second visit (goal: the second under 10 % of the first);
//  - a still home screen: frames the game ran (its own counter) and the CPU time of the browser's
//    processes over ten seconds (goal: at most 1 % of a core), beside an empty page's.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { parseArgs, startServer, launchBrowser, objects, waitFor, waitForStill, tap, readGrid } from './lumigrid_page.mjs';

const args = parseArgs(process.argv.slice(2));

// CPU seconds used so far by the browser's processes (below this one; not the game server).
function browserCpuSeconds() {
  const parent = new Map(), cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(f[1]));
      if (/chrom/i.test(comm)) cpu.set(Number(name), (Number(f[11]) + Number(f[12])) / 100);
    } catch { /* gone meanwhile */ }
  }
  let sum = 0;
  for (const [pid, t] of cpu) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) { sum += t; break; }
    }
  }
  return sum;
}
const MB = 1024 * 1024;
const fmt = (bytes) => (bytes / MB).toFixed(2) + ' MB';

console.log('Lumigrid in the browser');
let total = { raw: 0, gzip: 0, brotli: 0 };
console.log('file             raw        gzip -9    brotli');
const hashed = JSON.parse(fs.readFileSync(path.join(args.web, 'files.json'), 'utf8')).files;
for (const name of ['lumigrid.wasm', 'lumigrid.data', 'lumigrid.js']) {
  const bytes = fs.readFileSync(path.join(args.web, hashed[name]));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  const br = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`${name.padEnd(15)} ${fmt(bytes.length).padStart(9)}  ${fmt(gz).padStart(9)}  ${fmt(br).padStart(9)}`);
  if (name !== 'lumigrid.js') total = { raw: total.raw + bytes.length, gzip: total.gzip + gz, brotli: total.brotli + br };
}
console.log(`.wasm + .data    ${fmt(total.raw).padStart(9)}  ${fmt(total.gzip).padStart(9)}  ${fmt(total.brotli).padStart(9)}` +
            `   goal < 4 MB compressed: ${total.gzip < 4 * MB ? 'met' : 'NOT met'} (gzip, as lumigrid-server sends it)`);

const server = await startServer({ server: args.server, web: args.web });
const browser = await launchBrowser();
try {
  // Navigation to the home screen's first frame, fresh each time, at device scale 1 and 3.
  for (const scale of [1, 3]) {
    const loads = [];
    for (let i = 0; i < 5; ++i) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: scale });
      const page = await context.newPage();
      // Each display frame, as early as the page allows, look for the home screen's list.
      await page.addInitScript(() => {
        const look = () => {
          const M = window.Module;
          if (M && M.calledRun && M._lumigrid_objects &&
              M.ccall('lumigrid_objects', 'string', ['string'], ['category_row']) !== '[]') {
            window.lumigridHomeAt = performance.now();
            return;
          }
          requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      await page.goto(server.url + '/');
      loads.push(await waitFor('the home screen', () => page.evaluate(() => window.lumigridHomeAt || 0), 30000));
      await context.close();
    }
    loads.sort((a, b) => a - b);
    const median = loads[Math.floor(loads.length / 2)];
    console.log(`device scale ${scale}: navigation to first home frame: median ${median.toFixed(0)} ms of ${loads.length} ` +
                `fresh loads (${loads.map((x) => x.toFixed(0)).join(', ')})   goal < 1500 ms: ${median < 1500 ? 'met' : 'NOT met'}`);
  }

  // Bytes of a first and a second visit (HTTP caching alone: the service worker is kept out).
  {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    const visit = async () => {
      bytes = 0;
      let synced = false;
      const onLine = (m) => { if (m.text().includes('Synchronised with the game server')) synced = true; };
      page.on('console', onLine);
      await page.goto(server.url + '/');
      await waitFor('the start-up sync', async () => synced, 30000);
      page.off('console', onLine);
      return bytes;
    };
    const first = await visit();
    const second = await visit();
    console.log(`first visit ${fmt(first)} (${first} bytes), second visit ${(second / 1024).toFixed(1)} KB ` +
                `(${second} bytes, ${(100 * second / first).toFixed(2)} %)   goal second < 10 %: ${second < first * 0.1 ? 'met' : 'NOT met'}`);
    await context.close();
  }

  // The floor: the same browser showing an empty page, the same length of time.
  {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto('about:blank');
    await page.waitForTimeout(3000);
    const c0 = browserCpuSeconds(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    const cpu = (100 * (browserCpuSeconds() - c0)) / ((Date.now() - t0) / 1000);
    console.log(`floor: an empty page, browser processes ${cpu.toFixed(1)} % of a core`);
    await context.close();
  }

  // A still home screen: the game sleeps, so neither it nor the browser should do anything but
  // play the music (its output costs the browser a few percent whatever the game does).
  // The page takes no options from its address, so "no sound" is a browser without Web Audio.
  for (const [silent, what] of [[false, 'music playing'], [true, 'no sound']]) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    if (silent) await page.addInitScript(() => { window.AudioContext = undefined; window.webkitAudioContext = undefined; });
    let synced = false;
    page.on('console', (m) => { if (m.text().includes('Synchronised with the game server')) synced = true; });
    await page.goto(server.url + '/');
    await waitFor('the start-up sync', async () => synced);
    await waitForStill(page, 'category_row', 'Animals');
    await page.waitForTimeout(3000);
    const total = () => page.evaluate(() => JSON.parse(Module.ccall('lumigrid_frame_stats', 'string', ['number'], [0])).total);
    const f0 = await total(), c0 = browserCpuSeconds(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, 10000));
    const f1 = await total(), c1 = browserCpuSeconds(), seconds = (Date.now() - t0) / 1000;
    const cpu = (100 * (c1 - c0)) / seconds;
    console.log(`still home screen, ${what}: ${f1 - f0} game frames in ${seconds.toFixed(1)} s, browser processes ` +
                `${cpu.toFixed(1)} % of a core   goal <= 1 %: ${cpu <= 1 ? 'met' : 'NOT met'}`);
    await context.close();
  }

  // The game screen's frames.
  for (const scale of [1, 3]) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: scale });
    const page = await context.newPage();
    let synced = false;
    page.on('console', (m) => { if (m.text().includes('Synchronised with the game server')) synced = true; });
    await page.goto(server.url + '/');
    // The home screen is rebuilt once the server's record is in; taps wait for that.
    await waitFor('the start-up sync', async () => synced);
    await tap(page, await waitForStill(page, 'category_row', 'Animals'));
    await tap(page, await waitForStill(page, 'level_tile', 'LEVEL 1'));
    await waitFor('the letter grid', async () => (await readGrid(page)).length >= 3);
    await page.waitForTimeout(3000);  // past the letters' entrance
    const stats = (reset) => page.evaluate((r) => JSON.parse(Module.ccall('lumigrid_frame_stats', 'string', ['number'], [r])), reset);
    await stats(1);
    const intervals = await page.evaluate(() => new Promise((resolve) => {
      const out = [];
      let last = performance.now();
      const tick = (now) => {
        out.push(now - last);
        last = now;
        if (out.length < 180) requestAnimationFrame(tick); else resolve(out);
      };
      requestAnimationFrame(tick);
    }));
    const s = await stats(0);
    intervals.sort((a, b) => a - b);
    const meanInterval = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    console.log(`device scale ${scale}, game screen, time in the game per frame: mean ${s.meanMs.toFixed(2)} ms, ` +
                `p95 ${s.p95Ms.toFixed(2)} ms, max ${s.maxMs.toFixed(2)} ms over ${s.frames} frames`);
    console.log(`device scale ${scale}, game screen, page frame interval: mean ${meanInterval.toFixed(2)} ms ` +
                `(${(1000 / meanInterval).toFixed(0)} fps), p95 ${intervals[Math.floor(intervals.length * 0.95)].toFixed(2)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
