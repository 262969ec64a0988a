// make test-web, the languages on the page in headless Chromium against lumigrid-server --web on
// loopback: a first visit in English downloads no other language's lists (and stays under 4 MB
// on the wire); choosing German on the settings popup fetches the German package, the home screen
// follows and the service worker keeps the package; a browser whose first language is French
// starts in French with the French package. Prints the bytes each part costs on the wire.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs, startServer, launchBrowser, watchConsole, objects, waitFor, waitForObject, tap, checks } from './lumigrid_page.mjs';

const args = parseArgs(process.argv.slice(2));
fs.mkdirSync(args.out, { recursive: true });
const { check, fail, finish } = checks();
const PACKAGE = /\/lumigrid-([a-z][a-z])\.[0-9a-f]{12}\.(js|data)$/;

/// A page with its console watched and its transfers counted, by path.
async function openPage(browser, locale) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, locale });
  const page = await context.newPage();
  const sink = { lines: [], errors: [] };
  watchConsole(page, sink);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const net = { bytes: 0, byPath: {}, urls: {} };
  cdp.on('Network.requestWillBeSent', (e) => { net.urls[e.requestId] = new URL(e.request.url).pathname; });
  cdp.on('Network.loadingFinished', (e) => {
    net.bytes += e.encodedDataLength;
    const p = net.urls[e.requestId];
    if (p) net.byPath[p] = (net.byPath[p] || 0) + e.encodedDataLength;
  });
  return { context, page, sink, net };
}
const packagesOf = (net) => Object.keys(net.byPath).filter((p) => PACKAGE.test(p));
const logged = (sink, text) => sink.lines.some((l) => l.includes(text));

const server = await startServer(args);
const browser = await launchBrowser();
try {
  {
    const { context, page, sink, net } = await openPage(browser, 'en-US');
    await page.goto(server.url + '/');
    await waitForObject(page, 'category_row', { timeoutMs: 30000 });
    await waitFor('the start-up sync', async () => logged(sink, 'Synchronised with the game server'), 20000);
    const first = net.bytes;
    console.log(`     first visit in English: ${first} bytes on the wire`);
    check('an English first visit fetches no other language', packagesOf(net).length === 0, packagesOf(net).join(' '));
    check('  and stays under 4 MB', first < 4 * 1024 * 1024, `${first}`);

    await tap(page, await waitForObject(page, 'settings_button'));
    // A tap while the card still slides in can miss the row on a slow machine.
    await waitFor('the settings to open', async () => logged(sink, 'Popup settings is open'), 30000);
    await tap(page, await waitForObject(page, 'language_button', { text: 'English' }));
    await waitFor('the German lists', async () => logged(sink, 'The de word lists and levels have arrived'), 60000);
    const german = packagesOf(net);
    // Served through the service worker, the page's own count reads 0: the packed files tell.
    const packed = (p) => { try { return fs.statSync(path.join(args.web, p + '.gz')).size; } catch { return 0; } };
    const bytes = german.reduce((n, p) => n + Math.max(net.byPath[p] || 0, packed(p)), 0);
    console.log(`     the German package: ${bytes} bytes on the wire (${german.join(', ')})`);
    check('choosing German fetches the German package only', german.length === 2 && german.every((p) => PACKAGE.exec(p)[1] === 'de'),
          german.join(' '));
    await tap(page, await waitForObject(page, 'done_button', { text: 'Fertig' }));
    const rows = await waitFor('the German category names', async () => {
      const r = (await objects(page, 'category_row')).filter((o) => o.text === 'Tiere');
      return r.length ? r : null;
    }).catch(async () => {
      console.log('     rows: ' + (await objects(page, 'category_row')).map((o) => o.text).join(', '));
      return [];
    });
    check('the home screen names the categories in German', rows.length > 0);
    await page.screenshot({ path: path.join(args.out, 'language-german-home.png') });
    const kept = await waitFor('the service worker to keep the package', async () => page.evaluate(async () => {
      for (const name of await caches.keys())
        for (const request of await (await caches.open(name)).keys())
          if (/lumigrid-de\.[0-9a-f]+\.data$/.test(request.url)) return true;
      return false;
    }), 20000).catch(() => false);
    check('the service worker keeps the German package', kept);
    check('no errors on the page', sink.errors.length === 0, sink.errors.join('\n'));
    await context.close();
  }
  {
    const { context, page, sink, net } = await openPage(browser, 'fr-FR');
    await page.goto(server.url + '/');
    await waitFor('the French lists', async () => logged(sink, 'The fr word lists and levels have arrived'), 60000);
    check('a French browser starts in French', logged(sink, 'The game plays in Français'));
    check('  with the French package', packagesOf(net).some((p) => PACKAGE.exec(p)[1] === 'fr'), packagesOf(net).join(' '));
    check('no errors on the page', sink.errors.length === 0, sink.errors.join('\n'));
    await context.close();
  }
} catch (e) {
  fail();
  console.log(`FAIL ${e.stack || e}`);
} finally {
  await browser.close();
  await server.stop();
}
finish();
