// Watching the page's conversation with the host from inside the web view: the
// commands it sends and the events it receives. Only what a scenario cannot see
// on the screen is checked this way (nothing sent, an event nobody draws).

// Starts recording every command the page sends; `sentCommands` reads them.
export async function recordCommands(browser) {
  await browser.execute(() => {
    const handler = window.webkit.messageHandlers.keldor;
    if (window.e2eCommands) return;
    window.e2eCommands = [];
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      window.e2eCommands.push(message);
      return post(message);
    };
  });
}

export function sentCommands(browser) {
  return browser.execute(() => window.e2eCommands.map((message) => message.cmd));
}

export async function forgetCommands(browser) {
  await browser.execute(() => window.e2eCommands.splice(0));
}

// The dialogs the page asked the host to show since recording started, as {title, message}.
export function dialogsAsked(browser) {
  return browser.execute(() =>
    window.e2eCommands
      .filter((message) => message.cmd === "plugin:dialog|message")
      .map((message) => ({ title: message.args.title, message: message.args.message })),
  );
}

// Starts collecting the payloads of a host event.
export async function listenTo(browser, event) {
  await browser.execute((name) => {
    window.e2eEvents ??= {};
    window.e2eEvents[name] = [];
    window.addEventListener(`keldor:${name}`, (e) => window.e2eEvents[name].push(e.detail));
  }, event);
}

export function heard(browser, event) {
  return browser.execute((name) => window.e2eEvents[name], event);
}

// Sends one command as the page would and answers the host's reply.
export function invoke(browser, cmd, args = {}) {
  return browser.executeAsync(
    (name, payload, done) => {
      window.webkit.messageHandlers.keldor.postMessage({ cmd: name, args: payload }).then(
        (answer) => done(typeof answer === "string" ? JSON.parse(answer) : answer),
        (error) => done({ rejected: String(error) }),
      );
    },
    cmd,
    args,
  );
}
