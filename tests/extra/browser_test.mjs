// The browser build in Debian's headless Chromium (SwiftShader WebGL2) on a phone-sized, touch
// viewport: it must draw the render test scene, turn the view when a finger drags over the look
// area, tell the engine when the page loses focus or is hidden, take touch as the default input on
// the phone and keyboard and mouse on a desktop browser, with the browser's language, and log no
// console error; and it must install as an app: a manifest the browser reads, icons of the sizes it
// names, a service worker that keeps the build's files under a name that follows the build, and a
// reload without the network that still starts the game. Prints the time to the first frame. With
// MORLATCH_BROWSER_PLAYTHROUGH set it also plays the new player's tutorial through to the van on the phone.
//
//   node tests/extra/browser_test.mjs BUILD_FOLDER      (the folder with index.html)
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { createInterface } from "node:readline";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const folder = process.argv[2];
if (!folder) {
  console.error("usage: node tests/extra/browser_test.mjs BUILD_FOLDER");
  process.exit(2);
}

const failures = [];
// Lets `count` frames of the page's game pass.
async function framesAfterOn(page, count) {
  const start = await page.evaluate(() => Module.morlatchFrames);
  await page.waitForFunction((target) => Module.morlatchFrames >= target, start + count, { timeout: 60000 });
}
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};

// The render test scene's fog and button colours (content/scenes/render_test.json), 8-bit.
const fog = [74, 87, 105], button = [219, 140, 41];
const distance = (p, q) => Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
// Screenshots are in device pixels: 1688 x 780 on this 844 x 390 viewport at 2 pixels per CSS pixel.
function checkPicture(image, what) {
  const { width, height, pixel } = image;
  check(distance(pixel(width >> 1, Math.round(height * 0.44)), fog) <= 12, `${what}: the far end of the room is fog-coloured`);
  // The HUD canvas scales its 1280 x 720 layout by the geometric mean of the two ratios.
  const unit = Math.sqrt((width / 1280) * (height / 720));
  const at = (fromRight, fromBottom) => pixel(Math.round(width - fromRight * unit), Math.round(height - fromBottom * unit));
  const inside = at(40 + 260 - 20, 40 + 45), beside = at(40 + 260 + 20, 40 + 45);
  check(distance(inside, button) <= 15 && distance(inside, beside) > 60, `${what}: the button shows over the floor`);
}

// The build's own server, on a free port of 127.0.0.1.
const server = spawn(process.execPath, [join(here, "../../app/web/serve.mjs"), folder, "0"], { stdio: ["ignore", "pipe", "inherit"] });
const address = await new Promise((resolve, reject) => {
  createInterface({ input: server.stdout }).once("line", resolve);
  server.once("exit", (code) => reject(new Error(`the server stopped (${code})`)));
});

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args });

try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  page.on("pageerror", (error) => errors.push(String(error)));

  await page.goto(`${address}?scene=render_test&seed=1`);
  await page.waitForFunction(() => window.Module && Module.morlatchFrames > 0, null, { timeout: 120000 });
  const firstFrameMs = await page.evaluate(() => Module.morlatchFirstFrameMs);
  console.log(`time to first frame: ${Math.round(firstFrameMs)} ms`);

  const framesAfter = (count) => framesAfterOn(page, count);
  await framesAfter(5);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, getComputedStyle(Module.canvas).touchAction]);
  check(canvas[0] === 1688 && canvas[1] === 780, `the canvas fills the screen at the device's pixels (${canvas[0]} x ${canvas[1]})`);
  check(canvas[2] === "none", "the canvas takes touches for itself (touch-action: none)");

  const still = await page.screenshot();
  checkPicture(decodePng(still), "the render test scene");
  await framesAfter(5);
  const stillAgain = await page.screenshot();
  check(still.equals(stillAgain), "the scene holds still without input");

  // Two fingers at once, as a player holds a button while looking around: one rests on the HUD
  // button, the other drags across the middle of the screen (the look area).
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const unit = Math.sqrt(((844 * 2) / 1280) * ((390 * 2) / 720)) / 2;  // CSS pixels per HUD unit
  const onButton = { x: Math.round(844 - 280 * unit), y: Math.round(390 - 85 * unit), id: 1 };
  await touch("touchStart", [onButton]);
  await framesAfter(2);
  await touch("touchStart", [onButton, { x: 300, y: 200, id: 2 }]);
  for (let i = 1; i <= 10; ++i) {
    await touch("touchMove", [onButton, { x: 300 + i * 25, y: 200 - i * 3, id: 2 }]);
    await framesAfter(1);
  }
  await framesAfter(2);
  const holdingShot = await page.screenshot();
  if (process.env.MORLATCH_BROWSER_SHOTS) writeFileSync(join(process.env.MORLATCH_BROWSER_SHOTS, "browser-holding.png"), holdingShot);
  const holding = decodePng(holdingShot);
  const pressed = [219, 140, 41].map((c) => Math.round(c * 0.784));
  const buttonNow = holding.pixel(onButton.x * 2, onButton.y * 2);
  check(distance(buttonNow, pressed) <= 15, `the held button shows pressed while the other finger looks (${buttonNow})`);
  await touch("touchEnd", [onButton]);
  await touch("touchEnd", []);
  await framesAfter(5);
  const turned = await page.screenshot();
  check(distance(decodePng(turned).pixel(onButton.x * 2, onButton.y * 2), button) <= 15, "the button is back to normal once released");
  check(!still.equals(turned), "the second finger's drag over the look area turned the view");
  if (process.env.MORLATCH_BROWSER_SHOTS) {  // for a person to look at
    writeFileSync(join(process.env.MORLATCH_BROWSER_SHOTS, "browser-still.png"), still);
    writeFileSync(join(process.env.MORLATCH_BROWSER_SHOTS, "browser-turned.png"), turned);
  }

  // The page's focus and visibility reach the engine as the application's focus and pause.
  const state = () => page.evaluate(() => Module.ccall("morlatch_application_state", "string", [], []));
  check((await state()) === "focused running touch English", `the phone's page starts focused, running, with touch input (${await state()})`);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  check((await state()).startsWith("unfocused running"), `a blur of the page is a focus loss (${await state()})`);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));
  check((await state()).startsWith("focused running"), `focus comes back with the page's (${await state()})`);
  await setHidden(true);
  check((await state()).startsWith("unfocused paused"), `a hidden page is the game in the background (${await state()})`);
  await setHidden(false);
  check((await state()).includes(" running "), `a visible page runs again (${await state()})`);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("focus")));

  // A desktop browser (no touch, a fine pointer) in Portuguese: keyboard and mouse, and its language.
  {
    const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: "pt-BR" });
    const desktopPage = await desktop.newPage();
    desktopPage.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    desktopPage.on("pageerror", (error) => errors.push(String(error)));
    await desktopPage.goto(`${address}?scene=render_test&seed=1`);
    await desktopPage.waitForFunction(() => window.Module && Module.morlatchFrames > 0, null, { timeout: 120000 });
    const desktopState = await desktopPage.evaluate(() => Module.ccall("morlatch_application_state", "string", [], []));
    check(desktopState.endsWith("desktop Portuguese"), `a desktop browser takes keyboard and mouse and its language (${desktopState})`);
    await desktop.close();
  }

  // A setting stored by the game survives a reload of the page (IndexedDB behind /prefs).
  const saved = await page.evaluate(() => Module.morlatchPrefsSaved || 0);
  await page.evaluate(() => Module.ccall("morlatch_set_pref", null, ["string", "string"], ["browser_test_key", "kept"]));
  await page.waitForFunction((before) => (Module.morlatchPrefsSaved || 0) > before, saved, { timeout: 30000 });
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.morlatchFrames > 0, null, { timeout: 120000 });
  const kept = await page.evaluate(() => Module.ccall("morlatch_get_pref", "string", ["string"], ["browser_test_key"]));
  check(kept === "kept", `a stored preference survives a reload (read "${kept}")`);

  // The lowest graphics level draws the 3D view at half size and stretches it under a sharp HUD.
  await page.goto(`${address}?scene=render_test&seed=1&quality=0`);
  await page.waitForFunction(() => window.Module && Module.morlatchFrames > 5, null, { timeout: 120000 });
  const low = await page.screenshot();
  checkPicture(decodePng(low), "the scene at the lowest graphics level");
  check(!low.equals(still), "the lowest graphics level draws the 3D view differently");
  if (process.env.MORLATCH_BROWSER_SHOTS) writeFileSync(join(process.env.MORLATCH_BROWSER_SHOTS, "browser-low.png"), low);

  // A new player's game on the phone, by touch alone: through the title card to the menu, a tap on
  // Play where it is drawn, then the thumb on the joystick walks into the neighbourhood.
  {
    const game = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const gamePage = await game.newPage();
    gamePage.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    gamePage.on("pageerror", (error) => errors.push(String(error)));
    const probe = (name) => gamePage.evaluate((n) => Module.ccall("morlatch_probe", "string", ["string"], [n]), name);
    const waitFor = (name, value, timeout) => gamePage.waitForFunction(([n, v]) =>
      window.Module && Module.morlatchFrames > 0 && Module.ccall("morlatch_probe", "string", ["string"], [n]) === v,
      [name, value], { timeout, polling: 100 });
    const gameCdp = await game.newCDPSession(gamePage);
    const finger = (type, points) => gameCdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    // A screen rectangle "x y w h" in fractions from the bottom-left corner, to CSS pixels at its centre.
    const centreOf = (rect) => {
      const [x, y, w, h] = rect.split(" ").map(Number);
      return { x: Math.round((x + w / 2) * 844), y: Math.round((1 - (y + h / 2)) * 390) };
    };
    await gamePage.goto(`${address}?seed=1`);
    await waitFor("scene", "2", 90000);
    await framesAfterOn(gamePage, 30);
    // A first start asks the player's age over the menu: the thumb slides it along, then agrees.
    check((await probe("ageAsked")) === "true", "a first start asks the player's age before the menu");
    {
      const [x, y, w, h] = (await probe("ageSliderRect")).split(" ").map(Number);
      const at = (f) => ({ x: Math.round((x + w * f) * 844), y: Math.round((1 - (y + h / 2)) * 390), id: 3 });
      await finger("touchStart", [at(0)]);
      for (let i = 1; i <= 8; ++i) {
        await finger("touchMove", [at(0.3 * i / 8)]);
        await framesAfterOn(gamePage, 1);
      }
      await finger("touchEnd", []);
      await framesAfterOn(gamePage, 2);
      const agree = centreOf(await probe("screenRect.age_clickagree"));
      await finger("touchStart", [{ ...agree, id: 4 }]);
      await framesAfterOn(gamePage, 2);
      await finger("touchEnd", []);
      await framesAfterOn(gamePage, 5);
      check((await probe("ageAsked")) === "false", `the slid age is agreed and the question goes (${await probe("storedAge")})`);
    }
    // Play opens the mode window, whose own Play starts the game.
    const open = centreOf(await probe("screenRect.playsettings_clickopen"));
    await finger("touchStart", [{ ...open, id: 1 }]);
    await framesAfterOn(gamePage, 2);
    await finger("touchEnd", []);
    await framesAfterOn(gamePage, 5);
    const play = centreOf(await probe("screenRect.playsettings_clickplay"));
    await finger("touchStart", [{ ...play, id: 2 }]);
    await framesAfterOn(gamePage, 2);
    await finger("touchEnd", []);
    let started = true;
    try { await waitFor("scene", "3", 30000); } catch { started = false; }
    check(started, "a tap on Play, then on the mode window's Play, where they are drawn starts a new game in the neighbourhood");
    if (started) {
      // A new player's first game teaches the controls: the first step asks him to look round, and a
      // finger dragged over the view does it.
      await waitFor("tutorialStep", "LOOK_AROUND", 30000);
      const look = { x: 640, y: 200 };
      await finger("touchStart", [{ ...look, id: 5 }]);
      for (let i = 1; i <= 10; ++i) {
        await finger("touchMove", [{ x: look.x - i * 12, y: look.y, id: 5 }]);
        await framesAfterOn(gamePage, 1);
      }
      await finger("touchEnd", []);
      let looked = true;
      try { await waitFor("tutorialStep", "OPEN_WINDOW", 15000); } catch { looked = false; }
      check(looked, `a drag over the view ends the tutorial's first step (${await probe("tutorialStep")})`);
      if (looked && process.env.MORLATCH_BROWSER_PLAYTHROUGH) {
        // The rest of the tutorial in this page, on its WebGL view: the headless playthrough's script
        // from the window on (the rope, the climb, hiding while the map falls, the van, the drive off).
        // Several minutes on a software GPU, so only when asked for; the headless suite plays it always.
        const scenario = readFileSync(join(here, "../scenarios/neighbourhood_tutorial_playthrough.txt"), "utf8").split("\n");
        const from = scenario.indexOf("expect tutorialStep OPEN_WINDOW");
        await gamePage.evaluate((text) => Module.ccall("morlatch_run_script", null, ["string"], [text]), scenario.slice(from).join("\n"));
        const started = Date.now();
        let step = "", result;
        while (!(result = await gamePage.evaluate(() => Module.morlatchScript)) && Date.now() - started < 1800000) {
          const now = await probe("tutorialStep");
          if (now !== step && process.env.MORLATCH_BROWSER_SHOTS)
            writeFileSync(join(process.env.MORLATCH_BROWSER_SHOTS, `browser-tutorial-${now}.png`), await gamePage.screenshot());
          step = now;
          await new Promise((r) => setTimeout(r, 250));
        }
        if (result && !result.passed) console.log(`playthrough: ${result.message}`);
        console.log(`the tutorial's playthrough took ${Math.round((Date.now() - started) / 1000)} s in the page`);
        check(result && result.passed, `the tutorial plays through to the van's departure in the phone's page${result && result.message ? ": " + result.message : ""}`);
        check((await probe("scene")) === "5", `the van drove the new player to the cafeteria (${await probe("sceneName")})`);
      }
    }
    // The thumb on the joystick walks, on the player test map (no tutorial there).
    await gamePage.goto(`${address}?scene=player_test&seed=1`);
    await waitFor("canMove", "true", 90000);
    {
      const z0 = Number(await probe("playerZ"));
      const stick = centreOf(await probe("joystickRect"));
      await finger("touchStart", [{ ...stick, id: 2 }]);
      for (let i = 1; i <= 6; ++i) {
        await finger("touchMove", [{ x: stick.x, y: stick.y - i * 10, id: 2 }]);
        await framesAfterOn(gamePage, 1);
      }
      await framesAfterOn(gamePage, 60);
      const walking = await gamePage.screenshot();
      await finger("touchEnd", []);
      const z1 = Number(await probe("playerZ"));
      check(z1 > z0 + 0.5, `the thumb on the joystick walks the player forward (${z0} to ${z1})`);
      if (process.env.MORLATCH_BROWSER_SHOTS) writeFileSync(join(process.env.MORLATCH_BROWSER_SHOTS, "browser-game.png"), walking);
    }
    await game.close();
  }

  // Installable: the page links a manifest the browser reads, its service worker takes the page over
  // and keeps the build's files, and a reload with the network gone still starts the game.
  {
    const app = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    const appPage = await app.newPage();
    // The one request meant to fail (below, to prove the network is gone) is no fault of the page.
    const meantToFail = (message) => (message.location().url || "").includes("/not-in-the-build-");
    appPage.on("console", (message) => { if (message.type() === "error" && !meantToFail(message)) errors.push(message.text()); });
    appPage.on("pageerror", (error) => errors.push(String(error)));
    await appPage.goto(`${address}?scene=render_test&seed=1`);
    await appPage.waitForFunction(() => window.Module && Module.morlatchFrames > 0, null, { timeout: 120000 });

    const served = await appPage.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      if (!link) return null;
      const response = await fetch(link.href);
      return { url: response.url, type: response.headers.get("content-type") || "", body: await response.text() };
    });
    check(served !== null, "the page links a web manifest");
    let manifest = {};
    try { manifest = JSON.parse(served ? served.body : ""); } catch { manifest = {}; }
    check(served && served.type.startsWith("application/manifest+json"), `the manifest is served as one (${served && served.type})`);
    check(manifest.name === "Morlatch" && manifest.display === "fullscreen" && manifest.orientation === "landscape",
          `the manifest names the game, full screen, landscape (${manifest.name}, ${manifest.display}, ${manifest.orientation})`);
    const theme = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(manifest.theme_color || "");
    check(theme && theme.slice(1).every((c) => parseInt(c, 16) < 48), `the theme colour is dark (${manifest.theme_color})`);
    const appCdp = await app.newCDPSession(appPage);
    const parsed = await appCdp.send("Page.getAppManifest");
    check(parsed.errors.length === 0 && Boolean(parsed.data), `Chromium parses the manifest without complaint (${parsed.errors.map((e) => e.message).join("; ")})`);
    for (const size of [192, 512]) {
      const icon = (manifest.icons || []).find((i) => i.sizes === `${size}x${size}` && i.type === "image/png");
      let picture = null;
      if (icon && served) {
        const response = await fetch(new URL(icon.src, served.url));
        if (response.ok) picture = decodePng(Buffer.from(await response.arrayBuffer()));
      }
      const drawn = picture && distance(picture.pixel(0, 0), picture.pixel(Math.round(size * 0.68), size >> 1)) > 100;
      check(picture && picture.width === size && picture.height === size && drawn,
            `a ${size} px icon is served, ${size} x ${size}, with a picture on it`);
    }

    const worker = await appPage.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const keys = await caches.keys();
      const kept = [];
      for (const key of keys) for (const request of await (await caches.open(key)).keys()) kept.push(new URL(request.url).pathname);
      return { script: registration.active ? registration.active.scriptURL : "", keys, kept };
    });
    check(worker.script.endsWith("/sw.js"), `the service worker is registered and running (${worker.script})`);
    // The cache is named after this build's files, so the next build's worker fills another one.
    const built = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"];
    const hash = createHash("sha256");
    for (const file of built) hash.update(file).update(readFileSync(join(folder, file)));
    const expectedCache = `morlatch-${hash.digest("hex").slice(0, 16)}`;
    check(worker.keys.length === 1 && worker.keys[0] === expectedCache, `one cache, named after the build (${worker.keys} for ${expectedCache})`);
    const missing = ["/", ...built.map((f) => "/" + f)].filter((path) => !worker.kept.includes(path));
    check(missing.length === 0, `the cache keeps every file the game starts with${missing.length ? " (missing " + missing + ")" : ""}`);
    await appPage.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });

    await app.setOffline(true);
    const away = await appPage.evaluate(() => fetch(`/not-in-the-build-${Date.now()}`).then(() => "reached", () => "failed"));
    check(away === "failed", `the network is really gone for the page (${away})`);
    await appPage.reload();
    let startedOffline = true;
    try {
      await appPage.waitForFunction(() => window.Module && Module.morlatchFrames > 5, null, { timeout: 120000 });
    } catch { startedOffline = false; }
    check(startedOffline, "a reload without the network still starts the game");
    if (startedOffline) checkPicture(decodePng(await appPage.screenshot()), "the game started offline");
    await app.setOffline(false);
    await app.close();
  }

  check(errors.length === 0, `no console error${errors.length ? ": " + errors.join(" | ") : ""}`);
} finally {
  await browser.close();
  server.kill();
}

if (failures.length) {
  console.log(`browser test: ${failures.length} failed`);
  process.exit(1);
}
console.log("browser test: passed");
