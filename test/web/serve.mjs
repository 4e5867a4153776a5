// A local static server for the built playground, and a browser page on it:
// what the browser test and the benchmark share.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'child_process';
import { createServer } from 'net';

async function freePort() {
  return new Promise((resolve) => {
    const probe = createServer().listen(0, () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Serves `site`, starts Debian's Chromium (found on the PATH) and gives the
// browser, the page's address and a function that stops both.
export async function servePlayground(site) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], { stdio: 'ignore' });
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
  const browser = await chromium.launch({
    executablePath,
    args: ['--autoplay-policy=no-user-gesture-required', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const address = `http://127.0.0.1:${port}/index.html`;
  return {
    browser,
    address,
    // opens the page once the server answers, and waits for it to be ready
    async open(page, suffix = '') {
      for (let attempt = 0; ; ++attempt) {
        try {
          await page.goto(address + suffix);
          break;
        } catch (e) {
          if (attempt > 50) throw e;
          await new Promise((r) => setTimeout(r, 100));
        }
      }
      await page.waitForSelector('body[data-ready=true]', { timeout: 30000 });
    },
    async close() {
      await browser.close();
      server.kill();
    },
  };
}
