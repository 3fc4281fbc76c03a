package com.zorbatin.game;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The game service's requests, made off SDL's thread: the native side calls send() and gets
 * each answer through answered(), on one of this class's own threads. An https:// address
 * goes through HttpsURLConnection with the system's trust store and host name check; no
 * redirect is followed. Uses only java.* so that it compiles against a plain JDK too.
 */
final class GamesHttp {
    private static final int CONNECT_TIMEOUT_MS = 5000;
    private static final int READ_TIMEOUT_MS = 15000;
    private static final int MAX_ANSWER_BYTES = 1 << 20;
    private static final ExecutorService WORKERS = Executors.newFixedThreadPool(2);

    private GamesHttp() {}

    /** status 0: no answer came, with the reason in error. */
    static native void answered(long ticket, int status, String body, String error, double retryAfter);

    static void send(final long ticket, final String method, final String url, final String token,
            final String body) {
        WORKERS.execute(new Runnable() {
            @Override
            public void run() {
                request(ticket, method, url, token, body);
            }
        });
    }

    private static void request(long ticket, String method, String address, String token, String body) {
        HttpURLConnection connection = null;
        try {
            URL url = new URL(address);
            String protocol = url.getProtocol();
            if (!"https".equals(protocol) && !"http".equals(protocol)) {
                throw new IOException("not an http or https address");
            }
            connection = (HttpURLConnection) url.openConnection();
            connection.setInstanceFollowRedirects(false);
            connection.setUseCaches(false);
            connection.setConnectTimeout(CONNECT_TIMEOUT_MS);
            connection.setReadTimeout(READ_TIMEOUT_MS);
            connection.setRequestMethod(method);
            connection.setRequestProperty("Accept", "application/json");
            if (!token.isEmpty()) {
                connection.setRequestProperty("Authorization", "Bearer " + token);
            }
            if (!"GET".equals(method)) {
                byte[] bytes = body.getBytes(StandardCharsets.UTF_8);
                connection.setRequestProperty("Content-Type", "application/json");
                connection.setDoOutput(true);
                connection.setFixedLengthStreamingMode(bytes.length);
                OutputStream out = connection.getOutputStream();
                try {
                    out.write(bytes);
                } finally {
                    out.close();
                }
            }
            int status = connection.getResponseCode();
            InputStream in = status >= 400 ? connection.getErrorStream() : connection.getInputStream();
            String text = in == null ? "" : readAll(in);
            double retryAfter = -1;
            String retry = connection.getHeaderField("Retry-After");
            if (retry != null) {
                try {
                    retryAfter = Double.parseDouble(retry.trim());
                } catch (NumberFormatException ignored) {
                    retryAfter = -1;
                }
            }
            answered(ticket, status, text, "", retryAfter);
        } catch (IOException | RuntimeException e) {
            answered(ticket, 0, "", e.toString(), -1);
        } finally {
            if (connection != null) {
                connection.disconnect();
            }
        }
    }

    private static String readAll(InputStream in) throws IOException {
        try {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] chunk = new byte[8192];
            for (int n; (n = in.read(chunk)) > 0;) {
                if (out.size() + n > MAX_ANSWER_BYTES) {
                    throw new IOException("the answer was too large");
                }
                out.write(chunk, 0, n);
            }
            return new String(out.toByteArray(), StandardCharsets.UTF_8);
        } finally {
            in.close();
        }
    }
}
